// Reads the exchange formats back as their consumers would, strictly, and
// recomputes the ICPC standings from what was read, step by step: the tests
// and the fuzzer check the writers against it. It shares no code with the
// product: its own JSON reader, its own calendar, its own column labels.
//
// Gym ghosts: the directives in their order, the counts they announce, ids
// and labels in order, quoted names without a quote inside, attempts
// numbered from 1 per team and problem. Event feed: one JSON object a line
// with exactly "type", "id" and "data"; the event types in the writers'
// order; every id an ID of the Contest API (at most 36 of [A-Za-z0-9_.-],
// not starting with "-" or ".", not ending with "."); every reference
// resolving to an object sent before; RELTIME and TIME in the forms the API
// defines; each submission's judgement right after it with the submission's
// own times; the state's times in their order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wraithen::exchange_test {

// --- a small, strict JSON reader (RFC 8259) ---------------------------------------

struct Json {
  // Which member holds the value: boolean for kBool, text for kNumber and kString, items for
  // kArray, keys with values for kObject; kNull uses none.
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  std::string text;  // a number as written, or a string's value in UTF-8
  std::vector<Json> items;
  // An object's members, in the order written.
  std::vector<std::string> keys;
  // Parallel to keys: values[k] is the member named keys[k].
  std::vector<Json> values;

  // Linear search returning the first member named `key`. The reader refuses repeated keys, so at
  // most one can match. A non-object has no keys and gives null.
  const Json* Find(std::string_view key) const {
    for (std::size_t k = 0; k < keys.size(); ++k)
      if (keys[k] == key) return &values[k];
    return nullptr;
  }
  bool IsString() const { return kind == Kind::kString; }
  const std::vector<std::string>& Keys() const { return keys; }
};

// Recursive descent over a view of the text, which must outlive the reader. pos_ only moves
// forward, and error_ keeps the first failure. Each parse method returns false after calling Fail,
// so the error names the position where parsing first stopped.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // The one value `text` holds, or nothing with `error` set.
  std::optional<Json> Read(std::string& error) {
    Json value;
    // Blank runs only when Value succeeded, and any byte left after it is an error with error_
    // still empty. For "1 2", Value reads 1, Blank stops at index 2, and the error is "text after
    // the value at 2".
    if (!Value(value) || (Blank(), pos_ != text_.size())) {
      error = error_.empty() ? "text after the value at " + std::to_string(pos_) : error_;
      return std::nullopt;
    }
    return value;
  }

 private:
  // Keeps only the first message, so outer callers that fail in turn do not overwrite the precise
  // one. It always returns false, so callers can write return Fail(...).
  bool Fail(const std::string& what) {
    if (error_.empty()) error_ = what + " at " + std::to_string(pos_);
    return false;
  }
  // Only JSON's four whitespace bytes are skipped; any other space character is left to fail as
  // unexpected.
  void Blank() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }
  bool Literal(std::string_view word) {
    // substr clamps at the end, so a cut-off word such as "tru" differs and fails.
    if (text_.substr(pos_, word.size()) != word) return Fail("bad literal");
    pos_ += word.size();
    return true;
  }
  // Encodes a code point up to U+10FFFF in one to four bytes, chosen by its range. For 0xE9, which
  // is below 0x800, it gives 0xC0|0x03 = 0xC3 and then 0x80|0x29 = 0xA9.
  static void PutUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xc0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xe0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
      out.push_back(static_cast<char>(0xf0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
  }
  // Exactly four hex digits in either case, most significant first: "00e9" gives 0xE9. The length
  // is checked before reading, so no byte past the text is read.
  bool Hex4(std::uint32_t& value) {
    if (pos_ + 4 > text_.size()) return Fail("short \\u escape");
    value = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text_[pos_++];
      value <<= 4;
      if (c >= '0' && c <= '9') value |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') value |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return Fail("bad hex digit");
    }
    return true;
  }
  // Decodes one quoted string into `out` and copies every byte that is not an escape unchanged.
  // UTF-8 is not checked here, so ReadGym and ReadFeed run IsUtf8 over the whole text before
  // parsing.
  bool String(std::string& out) {
    if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("expected a string");
    ++pos_;
    while (true) {
      if (pos_ >= text_.size()) return Fail("unterminated string");
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      // RFC 8259 requires bytes below 0x20 to be escaped, so a raw tab or newline between the
      // quotes is refused.
      if (c < 0x20) return Fail("raw control character in a string");
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        ++pos_;
        continue;
      }
      // A backslash as the last byte leaves nothing to escape.
      if (++pos_ >= text_.size()) return Fail("cut escape");
      const char e = text_[pos_++];
      switch (e) {
        case '"':
          out.push_back('"');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case '/':
          out.push_back('/');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          std::uint32_t unit = 0;
          if (!Hex4(unit)) return false;
          if (unit >= 0xd800 && unit <= 0xdbff) {
            std::uint32_t low = 0;
            if (text_.substr(pos_, 2) != "\\u") return Fail("lone high surrogate");
            pos_ += 2;
            if (!Hex4(low)) return false;
            if (low < 0xdc00 || low > 0xdfff) return Fail("bad low surrogate");
            unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
          } else if (unit >= 0xdc00 && unit <= 0xdfff) {
            // A low surrogate with no high one before it is refused.
            return Fail("lone low surrogate");
          }
          PutUtf8(out, unit);
          break;
        }
        default:
          return Fail("bad escape");
      }
    }
  }
  // Checks the RFC 8259 number grammar and keeps the text exactly as written, converting nothing.
  // Callers compare that text, so "20" and "20.0" count as different.
  bool Number(std::string& out) {
    const std::size_t from = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const auto digits = [&] {
      const std::size_t at = pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
      return pos_ - at;
    };
    const std::size_t at = pos_;
    const std::size_t whole = digits();
    // A number fails with no integer digits (a lone "-") or with a leading zero followed by more
    // digits. "0" and "-0" pass, but "01" does not.
    if (whole == 0 || (whole > 1 && text_[at] == '0')) return Fail("bad number");
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      // A dot needs at least one digit after it, so "1." fails.
      if (digits() == 0) return Fail("bad fraction");
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (digits() == 0) return Fail("bad exponent");
    }
    out = std::string(text_.substr(from, pos_ - from));
    return true;
  }
  // Parses one value of any kind after leading whitespace, recursing for members and items.
  bool Value(Json& value) {
    Blank();
    if (pos_ >= text_.size()) return Fail("expected a value");
    const char c = text_[pos_];
    if (c == '{') {
      value.kind = Json::Kind::kObject;
      ++pos_;
      Blank();
      // An empty object ends here. Otherwise every member needs a string key, so a trailing comma,
      // as in {"a":1,}, fails at the missing key.
      if (pos_ < text_.size() && text_[pos_] == '}') return ++pos_, true;
      while (true) {
        Blank();
        std::string key;
        if (!String(key)) return false;
        // A repeated key is refused before its value is read, which keeps Find unambiguous.
        if (value.Find(key) != nullptr) return Fail("repeated key " + key);
        Blank();
        if (pos_ >= text_.size() || text_[pos_] != ':') return Fail("expected ':'");
        ++pos_;
        Json member;
        if (!Value(member)) return false;
        // The key and its value are appended together, and only after the member has parsed, so
        // keys and values keep the same length.
        value.keys.push_back(std::move(key));
        value.values.push_back(std::move(member));
        Blank();
        if (pos_ < text_.size() && text_[pos_] == ',') {
          ++pos_;
          continue;
        }
        if (pos_ < text_.size() && text_[pos_] == '}') return ++pos_, true;
        return Fail("expected ',' or '}'");
      }
    }
    if (c == '[') {
      value.kind = Json::Kind::kArray;
      ++pos_;
      Blank();
      // An empty array ends here. After a comma another value is required, so [1,] fails when ']'
      // is tried as a number.
      if (pos_ < text_.size() && text_[pos_] == ']') return ++pos_, true;
      while (true) {
        Json item;
        if (!Value(item)) return false;
        value.items.push_back(std::move(item));
        Blank();
        if (pos_ < text_.size() && text_[pos_] == ',') {
          ++pos_;
          continue;
        }
        if (pos_ < text_.size() && text_[pos_] == ']') return ++pos_, true;
        return Fail("expected ',' or ']'");
      }
    }
    if (c == '"') {
      value.kind = Json::Kind::kString;
      return String(value.text);
    }
    if (c == 't' || c == 'f') {
      value.kind = Json::Kind::kBool;
      value.boolean = c == 't';
      return Literal(c == 't' ? "true" : "false");
    }
    // The kind stays kNull from its default.
    if (c == 'n') return Literal("null");
    // Anything else is tried as a number, so a stray byte fails with "bad number".
    value.kind = Json::Kind::kNumber;
    return Number(value.text);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
};

// Whether `text` is well-formed UTF-8 (no surrogates, nothing above
// U+10FFFF, no overlong forms), checked byte by byte.
inline bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    std::uint32_t c = 0, min = 0;
    // ASCII bytes stand alone. Continuation bytes 0x80 to 0xBF and bytes from 0xF8 up match no
    // lead pattern and fail.
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xe0) == 0xc0) {
      // The lead byte gives the count of continuation bytes, the payload bits it carries, and the
      // smallest code point that needs this length.
      n = 1, c = b & 0x1fu, min = 0x80;
    } else if ((b & 0xf0) == 0xe0) {
      n = 2, c = b & 0x0fu, min = 0x800;
    } else if ((b & 0xf8) == 0xf0) {
      n = 3, c = b & 0x07u, min = 0x10000;
    } else {
      return false;
    }
    for (std::size_t k = 1; k <= n; ++k) {
      // A sequence cut off by the end of the text fails.
      if (i + k >= text.size()) return false;
      const auto t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xc0) != 0x80) return false;
      c = c << 6 | (t & 0x3fu);
    }
    // min catches overlong forms: C0 80 decodes to 0, which is below 0x80. Values above U+10FFFF
    // and UTF-16 surrogates are refused as well.
    if (c < min || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return false;
    i += n + 1;
  }
  return true;
}

// --- what both formats give: the submissions, recomputed -------------------------

struct ReadSubmission {
  std::size_t team = 0;     // from 0
  std::size_t problem = 0;  // from 0
  // Seconds from the contest's start: the Gym SECONDS field, or the feed's contest_time.
  std::int64_t seconds = 0;
  // Whether the verdict was OK in Gym, or AC in the feed.
  bool ok = false;
};

struct ReadRow {
  std::int64_t solved = 0;
  std::int64_t penalty = 0;
  std::int64_t lastOk = 0;  // the last counted Ok's whole minute, 0 for none
  // 1 + the rows strictly ahead, so tied teams share a place.
  std::size_t rank = 0;
};

// The ICPC standings of the submissions, which come in the order they were
// made: per team and problem, Bad ones count until the first Ok; the penalty
// sums the solved problems' first Ok minutes and 20 for each Bad before it;
// a team's place is 1 + the teams ahead of it (more solved, or as many with
// less penalty, or as much penalty with an earlier last Ok minute). One row
// per team, by team.
inline std::vector<ReadRow> IcpcRows(std::size_t teams, std::size_t problems,
                                     const std::vector<ReadSubmission>& submissions) {
  // Indexed by team from 0. A team with no Ok keeps zero solved, zero penalty and lastOk 0.
  std::vector<ReadRow> rows(teams);
  std::map<std::pair<std::size_t, std::size_t>, std::int64_t> badSoFar;
  std::set<std::pair<std::size_t, std::size_t>> solved;
  for (const ReadSubmission& s : submissions) {
    // Submissions naming a team or problem out of range are skipped, not refused.
    if (s.team >= teams || s.problem >= problems) continue;
    const auto key = std::make_pair(s.team, s.problem);
    // After the first Ok on a team and problem, later submissions there change nothing, Bad ones
    // included.
    if (solved.count(key) != 0) continue;
    if (!s.ok) {
      ++badSoFar[key];
      continue;
    }
    solved.insert(key);
    ReadRow& row = rows[s.team];
    // Minutes are rounded down, so an Ok at 1199 seconds counts as minute 19. An Ok at minute 25
    // after two Bad adds 25 + 40 = 65 to the penalty.
    const std::int64_t minute = s.seconds / 60;
    row.solved += 1;
    row.penalty += minute + 20 * badSoFar[key];
    if (minute > row.lastOk) row.lastOk = minute;
  }
  // Every pair of rows is compared. Equal rows do not count each other, so two leaders with the
  // same numbers both get rank 1 and the next team gets rank 3.
  for (ReadRow& row : rows) {
    std::size_t ahead = 0;
    for (const ReadRow& other : rows) {
      const bool better = other.solved > row.solved ||
                          (other.solved == row.solved &&
                           (other.penalty < row.penalty ||
                            (other.penalty == row.penalty && other.lastOk < row.lastOk)));
      if (better) ++ahead;
    }
    row.rank = ahead + 1;
  }
  return rows;
}

// A column's label counted by hand: A..Z, then two letters, then three.
inline std::string LabelByHand(std::size_t column) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (column < 26) return std::string(1, letters[column]);
  // Column 0 is "A", 26 is "AA", 701 is "ZZ" and 702 is "AAA".
  column -= 26;
  if (column < 26 * 26) return std::string{letters[column / 26], letters[column % 26]};
  column -= 26 * 26;
  return std::string{letters[column / 676], letters[column / 26 % 26], letters[column % 26]};
}

// The lines of a text that must end each line with LF alone; nothing when a
// line has a CR or the text does not end with LF.
inline std::optional<std::vector<std::string_view>> LfLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // An empty text gives no lines. A non-empty text ends with LF, so every search below finds one,
  // and the loop stops exactly at the end with no empty last line: "a\n\nb\n" gives "a", "" and
  // "b".
  if (!text.empty() && text.back() != '\n') return std::nullopt;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    const std::string_view line = text.substr(from, end - from);
    // A CR anywhere in a line fails, not only one just before the LF.
    if (line.find('\r') != std::string_view::npos) return std::nullopt;
    lines.push_back(line);
    from = end + 1;
  }
  return lines;
}

// An unsigned decimal with no sign and no leading zero; only "0" itself may start with 0. At most
// 18 digits are allowed, so value * 10 stays inside the int64 range.
inline bool ReadCount(std::string_view text, std::int64_t& value) {
  if (text.empty() || text.size() > 18 || (text.size() > 1 && text[0] == '0')) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// Always returns at least one field: "" gives one empty field, and "a,,b" gives "a", "" and "b".
// Quotes are not understood, so a comma inside quotes also splits.
inline std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    // substr with npos takes everything after the last comma.
    fields.push_back(text.substr(from, comma == std::string_view::npos ? comma : comma - from));
    if (comma == std::string_view::npos) return fields;
    from = comma + 1;
  }
}

// --- Codeforces Gym ghosts ------------------------------------------------------------

struct GymFile {
  std::string title;
  // The @contlen count, kept as read.
  std::int64_t length = 0;
  std::vector<std::string> problemNames;
  std::vector<std::string> teamNames;
  std::vector<ReadSubmission> submissions;  // in attempt order per team and problem
  // Parallel to submissions: each one's ATTEMPT number, which is 1 for a team's first try on a
  // problem.
  std::vector<std::int64_t> attempts;
};

// Reads `text` as a Gym ghosts file; `error` says the first thing wrong.
inline std::optional<GymFile> ReadGym(std::string_view text, std::string& error) {
  const auto fail = [&](std::size_t line, const std::string& what) {
    error = "line " + std::to_string(line + 1) + ": " + what;
    return std::nullopt;
  };
  // A UTF-8 byte order mark is refused, even though it is valid UTF-8.
  if (text.substr(0, 3) == "\xef\xbb\xbf") return fail(0, "byte order mark");
  if (!IsUtf8(text)) return fail(0, "not UTF-8");
  const auto lines = LfLines(text);
  if (!lines) return fail(0, "a line does not end with LF alone");
  // The header is five lines: @contest, then the four counts.
  if (lines->size() < 5) return fail(lines->size(), "the header is cut short");
  GymFile file;
  // A field that is a quote, then text without quotes, then a quote. Two quotes alone give an
  // empty name; a single quote fails.
  const auto quoted = [](std::string_view field, std::string& out) {
    if (field.size() < 2 || field.front() != '"' || field.back() != '"') return false;
    field = field.substr(1, field.size() - 2);
    if (field.find('"') != std::string_view::npos) return false;
    out = std::string(field);
    return true;
  };
  const std::string_view contest = (*lines)[0];
  if (contest.substr(0, 9) != "@contest " || !quoted(contest.substr(9), file.title))
    return fail(0, "not @contest \"TITLE\"");
  // Counts in the order of heads: contest length, problems, teams, submissions.
  std::int64_t counts[4] = {};
  const char* const heads[4] = {"@contlen ", "@problems ", "@teams ", "@submissions "};
  for (std::size_t k = 0; k < 4; ++k) {
    const std::string_view line = (*lines)[k + 1];
    const std::string head = heads[k];
    if (line.substr(0, head.size()) != head || !ReadCount(line.substr(head.size()), counts[k]))
      return fail(k + 1, "not " + head + "N");
  }
  file.length = counts[0];
  const auto problems = static_cast<std::size_t>(counts[1]);
  const auto teams = static_cast<std::size_t>(counts[2]);
  const auto submissions = static_cast<std::size_t>(counts[3]);
  // The counts must fill the file exactly. With 2 problems, 3 teams and 10 submissions the file
  // must have 5 + 2 + 3 + 10 = 20 lines.
  if (lines->size() != 5 + problems + teams + submissions)
    return fail(lines->size(), "the counts do not match the lines");
  std::size_t at = 5;
  for (std::size_t p = 0; p < problems; ++p, ++at) {
    const std::string_view line = (*lines)[at];
    if (line.substr(0, 3) != "@p ") return fail(at, "not @p");
    const auto fields = SplitCommas(line.substr(3));
    // A task's name cannot hold a comma, since that would give more than four fields. Its label
    // must be the p-th label counted by hand.
    if (fields.size() != 4 || fields[0] != LabelByHand(p) || fields[2] != "20" || fields[3] != "0")
      return fail(at, "not @p " + LabelByHand(p) + ",NAME,20,0");
    if (fields[1].find('"') != std::string_view::npos) return fail(at, "a quote in a task's name");
    file.problemNames.emplace_back(fields[1]);
  }
  for (std::size_t t = 0; t < teams; ++t, ++at) {
    const std::string_view line = (*lines)[at];
    // Teams are numbered from 1 in order. The name follows the fixed prefix without being split,
    // so it may hold a comma but not a quote.
    const std::string head = "@t " + std::to_string(t + 1) + ",0,1,";
    std::string name;
    if (line.substr(0, head.size()) != head || !quoted(line.substr(head.size()), name))
      return fail(at, "not " + head + "\"NAME\"");
    file.teamNames.push_back(std::move(name));
  }
  // Both maps are keyed by team and problem. operator[] starts each at 0, so a first attempt must
  // be 1 and each later one exactly one more.
  std::map<std::pair<std::size_t, std::size_t>, std::int64_t> lastAttempt;
  std::map<std::pair<std::size_t, std::size_t>, std::int64_t> lastTime;
  for (std::size_t s = 0; s < submissions; ++s, ++at) {
    const std::string_view line = (*lines)[at];
    if (line.substr(0, 3) != "@s ") return fail(at, "not @s");
    const auto fields = SplitCommas(line.substr(3));
    std::int64_t team = 0, attempt = 0, seconds = 0;
    if (fields.size() != 5 || !ReadCount(fields[0], team) || !ReadCount(fields[2], attempt) ||
        !ReadCount(fields[3], seconds) || (fields[4] != "OK" && fields[4] != "RJ"))
      return fail(at, "not @s TEAM,LABEL,ATTEMPT,SECONDS,OK|RJ");
    if (team < 1 || static_cast<std::size_t>(team) > teams) return fail(at, "no such team");
    std::size_t problem = problems;
    // The label is compared with every problem's label; labels are distinct, so at most one
    // matches.
    for (std::size_t p = 0; p < problems; ++p)
      if (fields[1] == LabelByHand(p)) problem = p;
    if (problem == problems) return fail(at, "no such problem");
    const auto key = std::make_pair(static_cast<std::size_t>(team - 1), problem);
    if (attempt != lastAttempt[key] + 1) return fail(at, "attempts out of order");
    // Within one team and problem, seconds may repeat but never decrease.
    if (lastAttempt[key] > 0 && seconds < lastTime[key]) return fail(at, "an attempt goes back");
    lastAttempt[key] = attempt;
    lastTime[key] = seconds;
    // The team is stored from 0.
    file.submissions.push_back({key.first, problem, seconds, fields[4] == "OK"});
    file.attempts.push_back(attempt);
  }
  return file;
}

// --- the ICPC event feed ------------------------------------------------------------

// The patterns of the Contest API's types: ID, RELTIME and TIME (the json
// schemas' forms; TIME with the milliseconds the writer always gives).
inline bool IsApiId(std::string_view id) {
  // One character, or a first and a last with up to 34 between them, for at most 36. The first may
  // not be '-' or '.', and the last may not be '.': "AC" passes, "-1" and "a." fail.
  static const std::regex pattern("^[A-Za-z0-9_]([A-Za-z0-9_.-]{0,34}[A-Za-z0-9_-])?$");
  return std::regex_match(id.begin(), id.end(), pattern);
}

// A RELTIME as seconds (whole, with ".000"), or nothing.
inline std::optional<std::int64_t> RelTimeSeconds(std::string_view text) {
  // Hours have no leading zero unless they are a single digit. "0:20:00.000" is 1200.
  // "12:00:00.000" splits its hours into "1" and "2" and gives 43200. "01:00:00.000" fails, and no
  // sign is allowed.
  static const std::regex pattern("^([1-9][0-9]*)?([0-9]):([0-5][0-9]):([0-5][0-9])\\.000$");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(text.begin(), text.end(), m, pattern)) return std::nullopt;
  // Joining the two groups restores the hours as written.
  const std::string hours = m[1].str() + m[2].str();
  return std::stoll(hours) * 3600 + std::stoll(m[3].str()) * 60 + std::stoll(m[4].str());
}

// Days since 1970-01-01, counted a year and a month at a time.
inline std::int64_t DaysSinceEpochByHand(int year, int month, int day) {
  const auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
  static const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::int64_t days = 0;
  for (int y = 1970; y < year; ++y) days += leap(y) ? 366 : 365;
  // Years before 1970 are subtracted, so earlier dates give negative days.
  for (int y = year; y < 1970; ++y) days -= leap(y) ? 366 : 365;
  // month indexes monthDays, so it must be 1 to 12; TimeSeconds checks IsRealDate before calling.
  for (int m = 1; m < month; ++m) days += monthDays[m - 1] + (m == 2 && leap(year) ? 1 : 0);
  // For 2024-02-28: 54 years with 13 leap days give 19723, January adds 31, and the day adds 27,
  // for 19781.
  return days + day - 1;
}

inline bool IsRealDate(int year, int month, int day) {
  const auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
  static const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // February has 29 days only in leap years: 2024-02-29 passes, but 2100-02-29 fails because 2100
  // divides by 100 and not by 400.
  return month >= 1 && month <= 12 && day >= 1 &&
         day <= monthDays[month - 1] + (month == 2 && leap(year) ? 1 : 0);
}

// A TIME as seconds since 1970-01-01 UTC, with its offset text, or nothing.
struct ReadTime {
  std::int64_t utc = 0;
  // The offset exactly as written, such as "+03:00".
  std::string offset;
};

inline std::optional<ReadTime> TimeSeconds(std::string_view text) {
  // The pattern requires ".000" milliseconds and a numeric offset, so a "Z" suffix fails. Group 7
  // is the whole offset, group 8 its sign, and groups 9 and 10 its hours and minutes.
  static const std::regex pattern(
      "^([12][0-9]{3})-([01][0-9])-([0-3][0-9])T([0-2][0-9]):([0-5][0-9]):([0-5][0-9])\\.000"
      "(([+-])([01][0-9]):([0-5][0-9]))$");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(text.begin(), text.end(), m, pattern)) return std::nullopt;
  const int year = std::stoi(m[1].str()), month = std::stoi(m[2].str()),
            day = std::stoi(m[3].str()), hour = std::stoi(m[4].str());
  // The pattern lets hours reach 29 and days reach 39, so the real date and the hour are checked
  // here.
  if (!IsRealDate(year, month, day) || hour > 23) return std::nullopt;
  const std::int64_t local = DaysSinceEpochByHand(year, month, day) * 86400 + hour * 3600 +
                             std::stoll(m[5].str()) * 60 + std::stoll(m[6].str());
  const std::int64_t offset =
      (m[8].str() == "-" ? -1 : 1) * (std::stoll(m[9].str()) * 60 + std::stoll(m[10].str()));
  // Subtracting the offset gives UTC. "2026-12-17T09:00:00.000+03:00" has an offset of 180
  // minutes, so it comes to 06:00 UTC that day. A "-05:30" offset adds 19800 seconds.
  return ReadTime{local - offset * 60, m[7].str()};
}

struct FeedFile {
  std::string contestId;
  std::string name;
  // The contest's duration in seconds, read from its RELTIME.
  std::int64_t duration = 0;
  std::int64_t start = 0;  // UTC seconds
  std::vector<std::string> problemIds, problemNames, teamIds, teamNames;
  std::vector<ReadSubmission> submissions;  // in the feed's order
  std::vector<std::string> times;           // each submission's TIME as written
  std::vector<std::string> contestTimes;    // and its RELTIME
  // UTC seconds, taken from the state event.
  std::int64_t ended = 0, finalized = 0, endOfUpdates = 0;
};

// Reads `text` as the event feed and checks every field the writer gives
// against the Contest API's forms and the writer's fixed values.
inline std::optional<FeedFile> ReadFeed(std::string_view text, std::string& error) {
  std::size_t at = 0;
  const auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(at + 1) + ": " + what;
    return std::nullopt;
  };
  if (text.substr(0, 3) == "\xef\xbb\xbf") return fail("byte order mark");
  if (!IsUtf8(text)) return fail("not UTF-8");
  const auto lines = LfLines(text);
  if (!lines) return fail("a line does not end with LF alone");

  FeedFile file;
  std::map<std::string, std::size_t> problemOf, teamOf;
  std::set<std::string> submissionIds, judgementIds, judgementTypes, languages;
  // The keys must be exactly these, in this order, so an extra, missing or reordered member fails.
  const auto keysAre = [](const Json& object, std::vector<std::string> keys) {
    return object.kind == Json::Kind::kObject && object.Keys() == keys;
  };
  const auto stringAt = [](const Json& object, std::string_view key) -> std::optional<std::string> {
    const Json* value = object.Find(key);
    if (value == nullptr || !value->IsString()) return std::nullopt;
    return value->text;
  };
  // A string member that is also a Contest API ID.
  const auto idAt = [&](const Json& object, std::string_view key) -> std::optional<std::string> {
    auto value = stringAt(object, key);
    if (!value || !IsApiId(*value)) return std::nullopt;
    return value;
  };
  // 0 contest, 1 judgement types, 2 languages, 3 problems, 4 teams,
  // 5 submissions and judgements, 6 state.
  int stage = 0;
  // Set by a submission and cleared by its judgement, which ties each submission to the very next
  // event.
  bool judgementDue = false;
  // Contest-relative seconds of the latest submission, used for the time order and for the
  // finalized check.
  std::int64_t lastSubmissionTime = 0;
  for (at = 0; at < lines->size(); ++at) {
    std::string jsonError;
    // Each line must hold one complete JSON value, with nothing after it.
    const auto event = JsonReader((*lines)[at]).Read(jsonError);
    if (!event) return fail("not JSON: " + jsonError);
    if (!keysAre(*event, {"type", "id", "data"})) return fail("not {type, id, data}");
    const auto type = stringAt(*event, "type");
    // keysAre has just confirmed that id and data exist, so Find cannot return null here.
    const Json& id = *event->Find("id");
    const Json& data = *event->Find("data");
    if (!type) return fail("type is not a string");
    if (data.kind != Json::Kind::kObject) return fail("data is not an object");
    // The event's id must be an API ID string equal to the id inside data.
    const auto objectId = [&]() -> std::optional<std::string> {
      if (!id.IsString() || !IsApiId(id.text)) return std::nullopt;
      const auto own = idAt(data, "id");
      if (!own || *own != id.text) return std::nullopt;
      return own;
    };
    const std::string& t = *type;
    const int order = t == "contest"                            ? 0
                      : t == "judgement-types"                  ? 1
                      : t == "languages"                        ? 2
                      : t == "problems"                         ? 3
                      : t == "teams"                            ? 4
                      : t == "submissions" || t == "judgements" ? 5
                      : t == "state"                            ? 6
                                                                : -1;
    if (order < 0) return fail("unknown type " + t);
    // Types may repeat but never go back a stage. The first line must be the contest, and nothing
    // may follow the state, not even a second state.
    if (order < stage || (stage == 0 && at == 0 && order != 0) || stage == 6)
      return fail(t + " out of order");
    // The contest is stage 0, so this check alone keeps it to the first line.
    if (order == 0 && at != 0) return fail("a second contest");
    stage = order;
    // After a submission only its judgement may come, and a judgement may come only after a
    // submission; both mismatches fail here.
    if (judgementDue != (t == "judgements")) return fail("a submission without its judgement");

    if (t == "contest") {
      // The contest event carries a null id; its own id is inside data.
      if (id.kind != Json::Kind::kNull) return fail("the contest's id is not null");
      if (!keysAre(data,
                   {"id", "name", "duration", "scoreboard_type", "penalty_time", "start_time"}))
        return fail("contest fields");
      const auto contestId = idAt(data, "id");
      const auto name = stringAt(data, "name");
      const auto duration = stringAt(data, "duration");
      const auto start = stringAt(data, "start_time");
      const Json& penalty = *data.Find("penalty_time");
      if (!contestId || !name || !duration || !start) return fail("contest field types");
      const auto seconds = RelTimeSeconds(*duration);
      const auto startTime = TimeSeconds(*start);
      if (!seconds || !startTime) return fail("contest times");
      if (stringAt(data, "scoreboard_type") != "pass-fail") return fail("scoreboard_type");
      // penalty_time must be the number written as "20", so "20.0" or "2e1" fail.
      if (penalty.kind != Json::Kind::kNumber || penalty.text != "20") return fail("penalty_time");
      file.contestId = *contestId;
      file.name = *name;
      file.duration = *seconds;
      file.start = startTime->utc;
    } else if (t == "judgement-types") {
      const auto own = objectId();
      if (!own || !keysAre(data, {"id", "name", "penalty", "solved"}))
        return fail("judgement type");
      const Json& penalty = *data.Find("penalty");
      const Json& solved = *data.Find("solved");
      // Only two types are accepted: AC named Accepted, with penalty false and solved true, and RE
      // named Rejected, with penalty true and solved false.
      const bool ac = *own == "AC" && stringAt(data, "name") == "Accepted" && !penalty.boolean &&
                      solved.boolean;
      const bool re = *own == "RE" && stringAt(data, "name") == "Rejected" && penalty.boolean &&
                      !solved.boolean;
      if (penalty.kind != Json::Kind::kBool || solved.kind != Json::Kind::kBool || !(ac || re))
        return fail("judgement type " + *own);
      // Each type may appear once; with the size check after the loop, both must appear.
      if (!judgementTypes.insert(*own).second) return fail("a repeated judgement type");
    } else if (t == "languages") {
      const auto own = objectId();
      // The only language accepted is "unknown", with entry_point_required false and no
      // extensions.
      if (!own || *own != "unknown" ||
          !keysAre(data, {"id", "name", "entry_point_required", "extensions"}) ||
          !stringAt(data, "name") || data.Find("entry_point_required")->kind != Json::Kind::kBool ||
          data.Find("entry_point_required")->boolean ||
          data.Find("extensions")->kind != Json::Kind::kArray ||
          !data.Find("extensions")->items.empty())
        return fail("language");
      languages.insert(*own);
    } else if (t == "problems") {
      const auto own = objectId();
      if (!own || !keysAre(data, {"id", "label", "name", "ordinal", "test_data_count"}))
        return fail("problem fields");
      // A problem's position is how many problems came before it. The third must have id and label
      // "C", ordinal 3 and test_data_count 0.
      const std::size_t index = file.problemIds.size();
      const auto label = stringAt(data, "label");
      const auto name = stringAt(data, "name");
      const Json& ordinal = *data.Find("ordinal");
      const Json& tests = *data.Find("test_data_count");
      if (!label || *label != LabelByHand(index) || *own != *label || !name ||
          ordinal.kind != Json::Kind::kNumber || ordinal.text != std::to_string(index + 1) ||
          tests.kind != Json::Kind::kNumber || tests.text != "0")
        return fail("problem " + *own);
      if (!problemOf.emplace(*own, index).second) return fail("a repeated problem");
      file.problemIds.push_back(*own);
      file.problemNames.push_back(*name);
    } else if (t == "teams") {
      const auto own = objectId();
      if (!own || !keysAre(data, {"id", "label", "name"})) return fail("team fields");
      const std::size_t index = file.teamIds.size();
      const auto label = stringAt(data, "label");
      const auto name = stringAt(data, "name");
      // Team ids count from "1" in order, and the label repeats the id. A missing label compares
      // unequal and fails.
      if (*own != std::to_string(index + 1) || label != *own || !name) return fail("team " + *own);
      if (!teamOf.emplace(*own, index).second) return fail("a repeated team");
      file.teamIds.push_back(*own);
      file.teamNames.push_back(*name);
    } else if (t == "submissions") {
      const auto own = objectId();
      if (!own || !keysAre(data, {"id", "language_id", "problem_id", "team_id", "time",
                                  "contest_time", "files"}))
        return fail("submission fields");
      // Submission ids count from "1" in feed order.
      if (*own != std::to_string(file.submissions.size() + 1)) return fail("submission id");
      const auto language = idAt(data, "language_id");
      const auto problem = idAt(data, "problem_id");
      const auto team = idAt(data, "team_id");
      const auto time = stringAt(data, "time");
      const auto contestTime = stringAt(data, "contest_time");
      const Json& files = *data.Find("files");
      // Each reference must name an object already read, which the stage order places earlier in
      // the feed.
      if (!language || languages.count(*language) == 0) return fail("language_id");
      if (!problem || problemOf.count(*problem) == 0) return fail("problem_id");
      if (!team || teamOf.count(*team) == 0) return fail("team_id");
      if (files.kind != Json::Kind::kArray || !files.items.empty()) return fail("files");
      const auto absolute = time ? TimeSeconds(*time) : std::nullopt;
      const auto relative = contestTime ? RelTimeSeconds(*contestTime) : std::nullopt;
      // time and contest_time must agree with the contest's start. With a start of 06:00 UTC, a
      // time of 09:20 at +03:00 is 06:20 UTC, so contest_time must be "0:20:00.000".
      if (!absolute || !relative || absolute->utc - file.start != *relative)
        return fail("submission times");
      // Equal contest times are allowed; an earlier one fails.
      if (*relative < lastSubmissionTime) return fail("submissions out of time order");
      lastSubmissionTime = *relative;
      submissionIds.insert(*own);
      // ok stays false until the judgement sets it.
      file.submissions.push_back({teamOf[*team], problemOf[*problem], *relative, false});
      file.times.push_back(*time);
      file.contestTimes.push_back(*contestTime);
      judgementDue = true;
    } else if (t == "judgements") {
      const auto own = objectId();
      if (!own || !keysAre(data, {"id", "submission_id", "judgement_type_id", "start_time",
                                  "start_contest_time", "end_time", "end_contest_time"}))
        return fail("judgement fields");
      // judgementDue holds here, so the judgement must refer to the submission just read, whose id
      // equals the count so far.
      const std::string expected = std::to_string(file.submissions.size());
      const auto verdict = idAt(data, "judgement_type_id");
      // Judgement ids must be distinct API IDs but need not follow any count.
      if (!judgementIds.insert(*own).second) return fail("a repeated judgement");
      if (idAt(data, "submission_id") != expected || submissionIds.count(expected) == 0)
        return fail("submission_id");
      if (!verdict || judgementTypes.count(*verdict) == 0) return fail("judgement_type_id");
      const std::string& time = file.times.back();
      const std::string& contestTime = file.contestTimes.back();
      // Start and end must repeat the submission's strings exactly; the same instant in another
      // form fails.
      if (stringAt(data, "start_time") != time || stringAt(data, "end_time") != time ||
          stringAt(data, "start_contest_time") != contestTime ||
          stringAt(data, "end_contest_time") != contestTime)
        return fail("judgement times differ from the submission's");
      // Only AC solves; RE counts as a Bad.
      file.submissions.back().ok = *verdict == "AC";
      judgementDue = false;
    } else {  // state
      if (id.kind != Json::Kind::kNull) return fail("the state's id is not null");
      if (!keysAre(data, {"started", "ended", "finalized", "end_of_updates"}))
        return fail("state fields");
      // The four state times must be TIMEs in strictly increasing order.
      std::int64_t times[4] = {};
      const char* const keys[4] = {"started", "ended", "finalized", "end_of_updates"};
      for (int k = 0; k < 4; ++k) {
        const auto value = stringAt(data, keys[k]);
        const auto read = value ? TimeSeconds(*value) : std::nullopt;
        if (!read) return fail(std::string("state ") + keys[k]);
        times[k] = read->utc;
        if (k > 0 && times[k] <= times[k - 1]) return fail("state times out of order");
      }
      // started must equal the contest's start, and ended must be start + duration: 06:00 UTC with
      // 3600 seconds gives 07:00 UTC.
      if (times[0] != file.start) return fail("started is not the start time");
      if (times[1] != file.start + file.duration) return fail("ended is not start + duration");
      // finalized may not come before the last submission's absolute time.
      if (times[2] < file.start + lastSubmissionTime) return fail("finalized before a submission");
      file.ended = times[1];
      file.finalized = times[2];
      file.endOfUpdates = times[3];
    }
  }
  // An empty feed, or one without a state, fails here, reported at the line number after the last
  // line.
  if (stage != 6) return fail("no state at the end");
  // judgementTypes only ever holds AC or RE, so a size of 2 means both were sent.
  if (judgementTypes.size() != 2) return fail("not both judgement types");
  return file;
}

}  // namespace wraithen::exchange_test
