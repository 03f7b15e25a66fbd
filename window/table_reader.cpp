#include "window/table_reader.h"

#include "window/memo.h"

namespace wraithen {

TableReader::TableReader(QObject* parent) : QObject(parent) {
  // One reading at a time; one asked for meanwhile waits, and a newer one
  // takes its place.
  pool_.setMaxThreadCount(1);
}

TableReader::~TableReader() {
  pool_.clear();
  pool_.waitForDone();
}

void TableReader::Cancel() {
  pool_.clear();
  done_ = ++asked_;
}

void TableReader::Read(QString rawText, CompetitionType type, std::shared_ptr<const TaskList> tasks,
                       IndividualCount count) {
  const std::uint64_t reading = ++asked_;
  pool_.clear();
  pool_.start([this, reading, raw = std::move(rawText), type, tasks = std::move(tasks), count] {
    std::shared_ptr<const StandingsTable> table =
        ReadStandingsTable(Memo::Encode1251(raw), type, tasks.get(), count);
    // Handed over on the window's thread; dropped there when a newer one was
    // asked for meanwhile. The destructor waits for this job, so `this`
    // outlives the call, and a call still queued is dropped with it.
    QMetaObject::invokeMethod(
        this,
        [this, reading, table = std::move(table)] {
          if (reading != asked_) return;
          done_ = reading;
          emit read(table);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace wraithen
