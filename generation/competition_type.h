// The kind of competition, chosen at Generate: it picks the form of the
// phantom lines and the companion file's name.
#pragma once

namespace wraithen {

enum CompetitionType { ctNone = 0, ctTeam = 1, ctIndividual = 2 };

}  // namespace wraithen
