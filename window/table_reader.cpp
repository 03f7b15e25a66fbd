#include "window/table_reader.h"

#include <QElapsedTimer>
#include <QTextDocument>

#include "window/memo.h"

namespace wraithen {

DocumentTextCopy::DocumentTextCopy(const QTextDocument& document) : next_(document.begin()) {
  // Room for all of it at once; its memory is touched only as it is copied.
  text_.reserve(document.characterCount());
}

bool DocumentTextCopy::Step(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  // The clock is read every so many blocks, not at each.
  constexpr int kBlocksBetweenChecks = 256;
  while (next_.isValid()) {
    for (int i = 0; i < kBlocksBetweenChecks && next_.isValid(); ++i) {
      // The raw text holds the blocks apart by U+2029, as toRawText() does.
      if (!first_) text_ += QChar::ParagraphSeparator;
      first_ = false;
      text_ += next_.text();
      next_ = next_.next();
    }
    if (timer.elapsed() >= milliseconds) break;
  }
  return Done();
}

TableReader::TableReader(QObject* parent) : QObject(parent) {
  // One ranking at a time; one asked for meanwhile waits, and a newer one
  // takes its place.
  pool_.setMaxThreadCount(1);
  step_.setSingleShot(true);
  step_.setInterval(0);
  connect(&step_, &QTimer::timeout, this, &TableReader::CopyStep);
}

TableReader::~TableReader() {
  pool_.clear();
  pool_.waitForDone();
}

void TableReader::StopCopying() {
  step_.stop();
  disconnect(edited_);
  copy_.reset();
  copied_ = nullptr;
}

void TableReader::Cancel() {
  StopCopying();
  pool_.clear();
  done_ = ++asked_;
}

void TableReader::Read(const QTextDocument& document, CompetitionType type,
                       std::shared_ptr<const TaskList> tasks, IndividualCount count) {
  StopCopying();
  ++asked_;
  type_ = type;
  tasks_ = std::move(tasks);
  count_ = count;
  copy_ = std::make_unique<DocumentTextCopy>(document);
  copied_ = &document;
  edited_ = connect(&document, &QTextDocument::contentsChanged, this, [this] {
    StopCopying();
    done_ = asked_;
  });
  CopyStep();
}

void TableReader::CopyStep() {
  if (!copy_ || !copied_) return;
  if (!copy_->Step(copyStepMs_)) {
    step_.start();
    return;
  }
  QString raw = copy_->Take();
  StopCopying();
  Rank(std::move(raw));
}

void TableReader::Rank(QString rawText) {
  const std::uint64_t reading = asked_;
  pool_.clear();
  pool_.start(
      [this, reading, raw = std::move(rawText), type = type_, tasks = tasks_, count = count_] {
        std::shared_ptr<const StandingsTable> table =
            ReadStandingsTable(Memo::Encode1251(raw), type, tasks.get(), count);
        // Handed over on the window's thread; dropped there when a newer one was
        // asked for meanwhile. The destructor waits for this job, so `this`
        // outlives the call, and a call still queued is dropped with it.
        QMetaObject::invokeMethod(
            this,
            [this, reading, table = std::move(table)] {
              if (reading != asked_) return;
              done_ = reading;
              emit read(table);
            },
            Qt::QueuedConnection);
      });
}

}  // namespace wraithen
