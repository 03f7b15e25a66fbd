// The program's icon for its windows' title bar, task bar button and window
// switcher.
#pragma once

#include <QIcon>

namespace wraithen {

// The icon in each size rendered from packaging/wraithen.svg (16 to 256
// pixels), from PNGs, since Qt for Windows is built here without SVG support.
QIcon WindowIcon();

}  // namespace wraithen
