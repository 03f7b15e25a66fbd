// The line reading's former name, still included by the batch command and the
// window's memo; new code includes generation/text_lines.h.
#pragma once

#include "generation/text_lines.h"
