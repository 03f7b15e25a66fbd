// The table's files and the exports as the window writes them: the writers'
// UTF-8 text for the type chosen.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "generation/findings.h"
#include "standings/standings.h"
#include "standings/writers.h"
#include "window/export_dialog.h"

namespace wraithen {

// The types «Сохранить таблицу…» offers, in the save dialog's order.
enum class TableFileType { kHtml, kSrkJson, kCsv };

// The file's text of `type`.
[[nodiscard]] std::string TableFileText(const Standings& standings, const ContestInfo& contest,
                                        TableFileType type);

// What an export gives: the file's text and what the format could not hold as
// it stands, or the message that says why it was not written.
struct ExportedText {
  std::string text;
  std::vector<Finding> findings;
  std::optional<QString> refusal;
};

[[nodiscard]] ExportedText ExportText(const Standings& standings, const ContestInfo& contest,
                                      ExportFormat format);

// `name` with `extension` ("html") added when its bare name has none.
[[nodiscard]] QString WithExtension(const QString& name, const QString& extension);

}  // namespace wraithen
