/*
 * Turns characters into UTF-8 bytes for the writers, escaped for HTML, for JSON or not at all.
 * AppendCp1251 and AppendUtf8 decode their input one code point at a time and hand each to
 * AppendChar. AppendChar either writes an escape or passes the code point to PutUtf8 for encoding.
 */
#include "standings/text_out.h"

#include "io/cp1251_table.h"

namespace wraithen::text_out {
namespace {

constexpr char32_t kReplacement = 0xfffd;

// Encodes by range: one byte below 0x80, two below 0x800, three below 0x10000 and four above. For
// example, U+20AC gives E2 82 AC.
void PutUtf8(std::string& out, char32_t c) {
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

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7f && c < 0xa0); }

}  // namespace

void AppendChar(std::string& out, char32_t c, Escape escape) {
  switch (escape) {
    case Escape::kHtml:
      switch (c) {
        case '&':
          out += "&amp;";
          return;
        case '<':
          out += "&lt;";
          return;
        case '>':
          out += "&gt;";
          return;
        case '"':
          out += "&quot;";
          return;
        case '\'':
          out += "&#39;";
          return;
        default:
          break;
      }
      // A tab is a blank; other control characters are not allowed in HTML.
      if (c != '\t' && IsControl(c)) c = kReplacement;
      break;
    case Escape::kJson:
      if (c == '"' || c == '\\') {
        out.push_back('\\');
        out.push_back(static_cast<char>(c));
        return;
      }
      if (IsControl(c) || c == 0x2028 || c == 0x2029) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 0xf]);
        return;
      }
      break;
    case Escape::kNone:
      break;
  }
  PutUtf8(out, c);
}

void AppendCp1251(std::string& out, std::string_view text, Escape escape) {
  for (const char byte : text) {
    const auto b = static_cast<unsigned char>(byte);
    // Letters, digits and most punctuation need no escape in any format.
    if (b >= 0x30 && b < 0x7f && b != '\\' && b != '<' && b != '>') {
      out.push_back(byte);
      continue;
    }
    AppendChar(out, cp1251::kDecode[b], escape);
  }
}

void AppendUtf8(std::string& out, std::string_view text, Escape escape) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t c = kReplacement;
    std::size_t length = 1;
    if (lead < 0x80) {
      c = lead;
    } else {
      std::size_t need = 0;
      char32_t min = 0;
      // The lead byte sets how many continuation bytes follow and the smallest code point that
      // length may carry. A lead outside these ranges leaves need at 0.
      if (lead >= 0xc2 && lead <= 0xdf) need = 1, c = lead & 0x1f, min = 0x80;
      else if (lead >= 0xe0 && lead <= 0xef) need = 2, c = lead & 0x0f, min = 0x800;
      else if (lead >= 0xf0 && lead <= 0xf4) need = 3, c = lead & 0x07, min = 0x10000;
      std::size_t k = 1;
      for (; need != 0 && k <= need && i + k < text.size(); ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80) break;
        c = c << 6 | (next & 0x3f);
      }
      // k <= need means the text ended or a byte was not a continuation, and c below min is an
      // overlong form. Tracing E2 82 AC: c goes 2, 0x82, 0x20AC and k ends at 3, so the sequence
      // is valid and three bytes long.
      if (need == 0 || k <= need || c < min || c > 0x10ffff || (c >= 0xd800 && c < 0xe000)) {
        // An invalid sequence: its lead byte and the continuation bytes
        // read so far become one U+FFFD.
        c = kReplacement;
        length = need == 0 ? 1 : k;
      } else {
        length = need + 1;
      }
    }
    AppendChar(out, c, escape);
    i += length;
  }
}

}  // namespace wraithen::text_out
