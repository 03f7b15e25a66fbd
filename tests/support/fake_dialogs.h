// The window's dialogs answered without a person: messages are recorded, and
// each save dialog takes the next prepared answer (cancel when none is left),
// and so does the export's dialog; the addresses the window opens are
// recorded, and opening them succeeds unless told otherwise.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "window/dialogs.h"

namespace wraithen::test {

class FakeDialogs : public Dialogs {
 public:
  struct Message {
    QString caption, text, details;
  };

  void ShowMessage(QWidget*, const QString& caption, const QString& text,
                   const QString& details = QString()) override {
    messages.push_back({caption, text, details});
  }

  std::optional<QString> AskSaveFileName(QWidget*, const QString& folder,
                                         const QString& proposed) override {
    folders.push_back(folder);
    proposals.push_back(proposed);
    if (answers.empty()) return std::nullopt;
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
  }

  bool OpenUrl(const QUrl& url) override {
    opened.push_back(url);
    return opens;
  }

  // Takes the next of `typedAnswers`, as the save dialog with types.
  std::optional<TypedFileName> AskTypedSaveFileName(QWidget*, const QString& folder,
                                                    const QString& proposed,
                                                    const QStringList& types,
                                                    int proposedType) override {
    typedProposals.push_back({folder, proposed, types, proposedType});
    if (typedAnswers.empty()) return std::nullopt;
    const std::optional<TypedFileName> answer = typedAnswers.front();
    typedAnswers.pop_front();
    return answer;
  }

  // Answers with the next of `exportAnswers`, which is given what the dialog
  // proposed.
  std::optional<ExportSettings> AskExportSettings(QWidget*,
                                                  const ExportSettings& proposed) override {
    exportProposals.push_back(proposed);
    if (exportAnswers.empty()) return std::nullopt;
    const auto answer = std::move(exportAnswers.front());
    exportAnswers.pop_front();
    return answer(proposed);
  }

  QStringList MessageTexts() const {
    QStringList texts;
    for (const Message& message : messages) texts << message.text;
    return texts;
  }

  std::vector<Message> messages;
  QStringList folders;    // where each save dialog started
  QStringList proposals;  // the name each save dialog proposed
  std::deque<std::optional<QString>> answers;
  std::vector<QUrl> opened;
  bool opens = true;

  struct TypedProposal {
    QString folder;
    QString proposed;
    QStringList types;
    int type;
  };
  std::vector<TypedProposal> typedProposals;
  std::deque<std::optional<TypedFileName>> typedAnswers;
  std::vector<ExportSettings> exportProposals;
  std::deque<std::function<std::optional<ExportSettings>(ExportSettings)>> exportAnswers;
};

}  // namespace wraithen::test
