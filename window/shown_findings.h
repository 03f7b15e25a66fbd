// What the window keeps of a run's findings: those it lists, in full, and a
// count of the rest. Keeping every finding of 50 MB of broken lines took more
// memory than the protocol and a good part of Generate's time (1.2 s of
// 3.2 s here); the rest, when the whole list is saved, is found again by
// reading the same input once more.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "generation/findings.h"
#include "generation/phantom_generator.h"

namespace wraithen {

// Enough to work through in the window; the whole list can be saved.
inline constexpr std::size_t kListedFindings = 1000;

class ShownFindings : public FindingSink {
 public:
  explicit ShownFindings(std::size_t listed = kListedFindings) : listed_(listed) {}

  void Add(Finding finding) override {
    errors_.Note(finding);
    if (run_.size() < listed_) {
      run_.push_back(std::move(finding));
    } else {
      ++more_;
    }
  }
  bool WantsInFull(FindingKind kind) const override {
    return run_.size() < listed_ || errors_.Keeps(kind);
  }
  void Count(FindingKind /*kind*/) override { ++more_; }

  // What the window itself finds about a run (phantoms added a second time):
  // always kept, listed after the run's own.
  void AddOwn(Finding finding) { own_.push_back(std::move(finding)); }

  // The run's first findings, in the order the run gave them.
  const std::vector<Finding>& Listed() const { return run_; }
  // How many more the run gave.
  std::size_t More() const { return more_; }
  const std::vector<Finding>& Own() const { return own_; }
  // What a refusal's explanation is made of, listed or not.
  std::span<const Finding> ExplainingErrors() const { return errors_.Findings(); }

 private:
  std::size_t listed_;
  std::vector<Finding> run_;
  std::size_t more_ = 0;
  std::vector<Finding> own_;
  wraithen::ExplainingErrors errors_;
};

}  // namespace wraithen
