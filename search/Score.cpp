/*
 * Reads a score such as 'desert + 2 * ice - lakes' into weighted terms and writes such terms back
 * as text. Reading is one pass from left to right: Whole takes the signs and loops over Term, both
 * moving one shared position past each part and the blanks after it, and the first part that does
 * not fit throws with its column. Writing goes the other way and splits the signed weight of a
 * term into its sign and its size again.
 */
#include "search/Score.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/SeedText.h"
#include "io/Quoted.h"
#include "search/Bounds.h"
#include "search/SearchError.h"

namespace {

class TParser {
 public:
  explicit TParser(std::string_view text) : text_(text) {}

  TScore Whole() {
    if (text_.size() > kMaxScoreBytes)
      throw TSearchError(TSearchError::BadMeasure, "by", std::string(text_),
                         "takes a score of at most " +
                             std::to_string(kMaxScoreBytes) + " bytes, not " +
                             std::to_string(text_.size()),
                         1);
    TScore score;
    Skip();
    int sign = Take('-') ? -1 : 1;
    for (;;) {
      // Tested before the term is read, so the column points to where the first term too many
      // would start.
      if (score.size() == kMaxScoreTerms)
        Fail("the end: a score has at most " + std::to_string(kMaxScoreTerms) +
             " terms");
      score.push_back(Term(sign));
      if (Take('+'))
        sign = 1;
      else if (Take('-'))
        sign = -1;
      else if (at_ == text_.size())
        return score;
      else
        Fail("'+', '-' or the end");
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& expected) const {
    std::string found = "the end";
    if (at_ < text_.size()) {
      found = "'";
      found += Printable(Word());
      found += "'";
    }
    throw TSearchError(
        TSearchError::BadMeasure, "by", std::string(text_),
        "takes a measure (NAME, -NAME), rarity or a score such as 'desert + "
        "2 * ice - lakes'; at column " +
            std::to_string(at_ + 1) + " of " + Quoted(text_) + " it expected " +
            expected + ", not " + found,
        static_cast<int64_t>(at_ + 1));
  }

  static bool WordByte(char c) {
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 may be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  }
  void Skip() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
      ++at_;
  }
  std::string_view Word() const {
    // Looks ahead without moving at_. A byte that is no word byte comes back alone, so that Fail
    // can quote it; at the end of the text the result is empty.
    size_t end = at_;
    while (end < text_.size() && WordByte(text_[end])) ++end;
    return text_.substr(at_, end == at_ ? 1 : end - at_);
  }
  bool Take(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    Skip();
    return true;
  }

  TScoreTerm Term(int sign) {
    TScoreTerm term;
    if (at_ < text_.size() &&
        std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      const std::string_view digits = Word();
      const auto weight = ParseCount(digits);
      // at_ has not moved yet, so a refused weight is reported at its first digit.
      if (!weight || *weight < 1 || *weight > kMaxScoreWeight)
        Fail("a weight from 1 to " + std::to_string(kMaxScoreWeight));
      at_ += digits.size();
      Skip();
      if (!Take('*')) Fail("'*' after the weight");
      term.Weight = static_cast<int>(*weight);
    }
    term.Weight *= sign;
    const std::string_view name = Word();
    const std::optional<int> measure = MeasureNamed(name);
    if (!measure) {
      std::vector<std::string> all(MeasureNames, MeasureNames + MeasureCount);
      // A near name is looked up for a word alone, not for a stray sign or the end of the text.
      const auto meant = !name.empty() && WordByte(name.front())
                             ? NearestWord(name, all)
                             : std::nullopt;
      Fail(meant ? "a measure (did you mean '" + *meant + "'?)"
                 : std::string("a measure such as 'desert'"));
    }
    term.Measure = *measure;
    at_ += name.size();
    Skip();
    return term;
  }

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

TScore ParseScore(std::string_view text) { return TParser(text).Whole(); }

std::string ScoreText(const TScore& score, bool compact) {
  const char* const blank = compact ? "" : " ";
  std::string text;
  for (const TScoreTerm& t : score) {
    // Empty text marks the first term, whose minus stands without a blank: the weights -1 and 3
    // give '-desert + 3 * ice'.
    if (text.empty()) {
      if (t.Weight < 0) text += '-';
    } else {
      text += blank;
      text += t.Weight < 0 ? '-' : '+';
      text += blank;
    }
    if (std::abs(t.Weight) != 1) {
      text += std::to_string(std::abs(t.Weight));
      text += blank;
      text += '*';
      text += blank;
    }
    text += MeasureNames[t.Measure];
  }
  return text;
}
