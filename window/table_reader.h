// Reads the phantoms memo's table without holding up the window: the memo's
// text is copied a slice at a time between the window's events (taken at
// once, a 100,000-line text held the window for a frame of its own, most of
// it the first touch of fresh memory), and ranked on a thread of its own
// (100,000 phantoms take longer than a frame). Only the latest reading
// asked for is shown.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextBlock>
#include <QThreadPool>
#include <QTimer>

#include <cstdint>
#include <memory>

#include "window/standings_model.h"

class QTextDocument;

namespace wraithen {

// The raw text of a document (its toRawText()), copied block by block in
// steps of a given length, so that a large one is taken across several
// turns of the event loop. The document must not change meanwhile.
class DocumentTextCopy {
 public:
  explicit DocumentTextCopy(const QTextDocument& document);

  // Copies on for about `milliseconds`; true once the whole text is copied.
  bool Step(int milliseconds);
  bool Done() const { return !next_.isValid(); }
  // The text copied, once Done().
  QString Take() { return std::move(text_); }

 private:
  QTextBlock next_;
  bool first_ = true;
  QString text_;
};

class TableReader : public QObject {
  Q_OBJECT

 public:
  explicit TableReader(QObject* parent = nullptr);
  // Waits for a ranking under way: it reads only what it was given.
  ~TableReader() override;

  // Starts reading `document`'s text (a memo's, encoded as its Text1251()
  // encodes it) as ReadStandingsTable does; a reading asked for earlier and
  // not yet done is never shown. An edit of the document while its text is
  // copied drops the reading: the edit asks for its own.
  void Read(const QTextDocument& document, CompetitionType type,
            std::shared_ptr<const TaskList> tasks, IndividualCount count);

  // Drops every reading asked for: none is shown.
  void Cancel();

  // Whether a reading asked for has not been handed over yet.
  bool Reading() const { return asked_ != done_; }

  // Whether the text is being copied, between the window's events.
  bool Copying() const { return copy_ != nullptr; }

  // How long a step of copying the text takes at most, between events
  // (several hundred lines are copied whatever it is).
  void SetCopyStepMs(int milliseconds) { copyStepMs_ = milliseconds; }

 signals:
  // The latest reading asked for, on the window's thread.
  void read(std::shared_ptr<const StandingsTable> table);

 private:
  void CopyStep();
  void Rank(QString rawText);
  void StopCopying();

  QThreadPool pool_;
  std::uint64_t asked_ = 0;
  std::uint64_t done_ = 0;
  // The copy under way and what it is read with.
  std::unique_ptr<DocumentTextCopy> copy_;
  QPointer<const QTextDocument> copied_;
  QMetaObject::Connection edited_;
  CompetitionType type_ = ctTeam;
  std::shared_ptr<const TaskList> tasks_;
  IndividualCount count_ = IndividualCount::kBest;
  QTimer step_;
  int copyStepMs_ = 8;
};

}  // namespace wraithen
