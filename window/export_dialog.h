// What the export asks before the save dialog: the format, the contest's
// title, its day and its length.
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>

class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLineEdit;

namespace wraithen {

enum class ExportFormat : std::uint8_t {
  // Codeforces Gym ghosts (.dat).
  kGymGhosts,
  // The ICPC Contest API event feed (.ndjson).
  kEventFeed,
};

struct ExportSettings {
  ExportFormat format = ExportFormat::kGymGhosts;
  // The contest's title (the phantoms' name unless changed).
  QString title;
  // The contest's day (today unless changed).
  QDate date;
  // The contest's length in minutes.
  std::int64_t lengthMinutes = 60;

  bool operator==(const ExportSettings&) const = default;
};

// "H:MM" (any number of hours, two minute digits) as minutes; nothing for
// another text or a length of no minutes.
std::optional<std::int64_t> ReadLength(const QString& text);
// Minutes as "H:MM".
QString LengthText(std::int64_t minutes);

// The dialog: its fields start with `proposed`; the button that goes on to
// the save dialog is enabled only while the length reads.
class ExportDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ExportDialog(const ExportSettings& proposed, QWidget* parent = nullptr);

  // What the fields hold now; nothing while the length does not read.
  std::optional<ExportSettings> Settings() const;

  QComboBox* Format() const { return format_; }
  QLineEdit* Title() const { return title_; }
  QDateEdit* Date() const { return date_; }
  QLineEdit* Length() const { return length_; }
  QDialogButtonBox* Buttons() const { return buttons_; }

 private:
  QComboBox* format_;
  QLineEdit* title_;
  QDateEdit* date_;
  QLineEdit* length_;
  QDialogButtonBox* buttons_;
};

}  // namespace wraithen
