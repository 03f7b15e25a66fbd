#include "batch/batch.h"
#include "batch/console.h"

int main(int argc, char** argv) {
  wraithen::Console console(argc, argv);
  return wraithen::RunBatch(console.Arguments(), console.In(), console.Out(), console.Err());
}
