#include "window/icon.h"

#include <QDir>

// The resources live in a static library, whose initialiser the linker would
// drop unless something calls it; the macro must stand outside a namespace.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace wraithen {

QIcon WindowIcon() {
  static const bool registered = (InitIconResources(), true);
  Q_UNUSED(registered);
  QIcon icon;
  for (const QString& name : QDir(u":/icons"_qs).entryList({u"wraithen-*.png"_qs})) {
    icon.addFile(u":/icons/"_qs + name);
  }
  return icon;
}

}  // namespace wraithen
