// The batch command's own texts, and Qt's (the reasons it gives for a file
// that cannot be read), in the system's language.
#pragma once

class QCoreApplication;

namespace wraithen {

// Installs into `application` the command's translation and Qt's for the
// system's locale, each looked for in the folder "translations" beside the
// program (the Windows folder and the build tree), in share/wraithen/
// translations beside its bin folder (an installation on Linux) and, for
// Qt's, in Qt's own translations folder. Without one the texts are English.
void LoadBatchTranslations(QCoreApplication& application);

}  // namespace wraithen
