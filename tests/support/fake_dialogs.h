// The window's dialogs answered without a person: messages are recorded, and
// each save dialog takes the next prepared answer (cancel when none is left);
// the addresses the window opens are recorded, and opening them succeeds
// unless told otherwise.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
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
};

}  // namespace wraithen::test
