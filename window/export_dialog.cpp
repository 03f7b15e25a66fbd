/*
 * Asks for the export's format, title, day and length in one modal form and reads them back.
 * ReadLength and LengthText convert between minutes and the "H:MM" text of the length field. The
 * constructor fills the fields from the proposed settings and keeps the choose-file button enabled
 * only while ReadLength accepts that text. AskExportSettings runs the dialog and, once it is
 * accepted, returns Settings(), which reads the length again and gives nothing if it does not
 * read.
 */
#include "window/export_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "window/dialogs.h"
#include "window/results_texts.h"

namespace wraithen {

std::optional<std::int64_t> ReadLength(const QString& text) {
  const QString trimmed = text.trimmed();
  const qsizetype colon = trimmed.indexOf(u':');
  // Hours in at most nine digits: far beyond any contest, well inside 64 bits.
  if (colon < 1 || colon > 9 || trimmed.size() - colon != 3) return std::nullopt;
  for (qsizetype i = 0; i < trimmed.size(); ++i) {
    // Every other character must be a digit, so a second colon, a sign or an inner space refuses
    // the text.
    if (i != colon && (trimmed[i] < u'0' || trimmed[i] > u'9')) return std::nullopt;
  }
  const std::int64_t hours = trimmed.left(colon).toLongLong();
  const std::int64_t minutes = trimmed.mid(colon + 1).toLongLong();
  // "1:30" gives 90; "0:75" is refused for its minutes and "0:00" for having none.
  if (minutes > 59 || hours * 60 + minutes == 0) return std::nullopt;
  return hours * 60 + minutes;
}

QString LengthText(std::int64_t minutes) {
  // The minutes are padded to two digits, so 65 becomes "1:05", which ReadLength reads back as 65.
  return u"%1:%2"_qs.arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
}

ExportDialog::ExportDialog(const ExportSettings& proposed, QWidget* parent)
    : QDialog(parent),
      format_(new QComboBox(this)),
      title_(new QLineEdit(proposed.title, this)),
      date_(new QDateEdit(proposed.date, this)),
      length_(new QLineEdit(LengthText(proposed.lengthMinutes), this)),
      buttons_(new QDialogButtonBox(this)) {
  setObjectName(u"ExportDialog"_qs);
  setWindowTitle(texts::ExportTitle());
  format_->setObjectName(u"Format"_qs);
  format_->addItem(texts::GymFormat(), static_cast<int>(ExportFormat::kGymGhosts));
  format_->addItem(texts::EventFeedFormat(), static_cast<int>(ExportFormat::kEventFeed));
  format_->setCurrentIndex(format_->findData(static_cast<int>(proposed.format)));
  title_->setObjectName(u"Title"_qs);
  date_->setObjectName(u"Date"_qs);
  date_->setCalendarPopup(true);
  date_->setDisplayFormat(u"dd.MM.yyyy"_qs);
  // The years the event feed's times hold.
  date_->setDateRange(QDate(1000, 1, 1), QDate(2999, 12, 31));
  length_->setObjectName(u"Length"_qs);

  auto* form = new QFormLayout(this);
  form->addRow(texts::FormatLabel(), format_);
  form->addRow(texts::TitleLabel(), title_);
  form->addRow(texts::DateLabel(), date_);
  form->addRow(texts::LengthLabel(), length_);
  QPushButton* go = buttons_->addButton(texts::ChooseFile(), QDialogButtonBox::AcceptRole);
  go->setObjectName(u"ChooseFile"_qs);
  go->setDefault(true);
  buttons_->addButton(texts::Cancel(), QDialogButtonBox::RejectRole);
  form->addRow(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  const auto check = [this, go] { go->setEnabled(ReadLength(length_->text()).has_value()); };
  connect(length_, &QLineEdit::textChanged, this, check);
  // Run once now so that the button's state fits the proposed length before any edit.
  check();
}

std::optional<ExportSettings> ExportDialog::Settings() const {
  const std::optional<std::int64_t> length = ReadLength(length_->text());
  if (!length) return std::nullopt;
  ExportSettings settings;
  settings.format = static_cast<ExportFormat>(format_->currentData().toInt());
  settings.title = title_->text();
  settings.date = date_->date();
  settings.lengthMinutes = *length;
  return settings;
}

std::optional<ExportSettings> QtDialogs::AskExportSettings(QWidget* parent,
                                                           const ExportSettings& proposed) {
  ExportDialog dialog(proposed, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Settings();
}

}  // namespace wraithen
