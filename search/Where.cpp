/*
 * Turns the text of a condition into a tree of TCondition and such a tree back into text, and
 * builds trees from parts without any text. Parsing goes down one method per level of binding,
 * "or" over "and" over "not", to a single comparison, with one position in the text shared by all
 * of them. Writing walks the tree the other way and adds parentheses only where the binding would
 * change. Parser and builders both fold an "and" within an "and", or an "or" within an "or", into
 * one node, which the text form relies on to read back as the same tree.
 */
#include "search/Where.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "core/SeedText.h"
#include "io/Quoted.h"
#include "search/Bounds.h"
#include "search/SearchError.h"

namespace {

// The index is the TOp value both ways: Comparison casts it to the enum and TermText looks the
// sign up by it, so the order must follow the enum.
constexpr const char* kOps[] = {"<", "<=", "=", "!=", ">=", ">"};  // by TOp

// A recursive descent over the text, one token ahead, its nesting bounded.
// An "and" of "and"s (or an "or" of "or"s) is one, so that a condition's
// text reads back as the same condition.
constexpr int kMaxDepth = 64;
class TParser {
 public:
  explicit TParser(std::string_view text) : text_(text) {}

  TCondition Whole() {
    if (text_.size() > kMaxWhereBytes)
      throw TSearchError(TSearchError::BadWhere, "where", std::string(text_),
                         "takes a condition of at most " +
                             std::to_string(kMaxWhereBytes) + " bytes, not " +
                             std::to_string(text_.size()),
                         1);
    Skip();
    // Gives a text of blanks alone an example of a comparison instead of the list of measures.
    if (at_ == text_.size()) Fail("a comparison such as 'desert >= 150'");
    TCondition c = Any(0);
    // The descent stops at the first word it can't use, so a second comparison with no "and"
    // before it, or a stray ")", is caught here.
    if (at_ < text_.size()) Fail("'and', 'or' or the end");
    return c;
  }

 private:
  // Reports the word at the current position, so a caller must not move past a bad word before
  // failing. The column counts bytes from 1.
  [[noreturn]] void Fail(const std::string& expected) const {
    std::string found = "the end";
    if (at_ < text_.size()) {
      found = "'";
      found += Printable(Word());
      found += "'";
    }
    throw TSearchError(TSearchError::BadWhere, "where", std::string(text_),
                       "takes a condition of comparisons joined by and, or "
                       "and not; at column " +
                           std::to_string(at_ + 1) + " of " + Quoted(text_) +
                           " it expected " + expected + ", not " + found,
                       static_cast<int64_t>(at_ + 1));
  }

  // The cast matters: isalnum is undefined for a negative char, which bytes from 0x80 on can be.
  static bool WordByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  }
  // Called after each token, so that every method starts on a token or at the end of the text.
  void Skip() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
      ++at_;
  }
  // The word (letters, digits, _) or the one other byte at the place.
  std::string_view Word() const {
    size_t end = at_;
    while (end < text_.size() && WordByte(text_[end])) ++end;
    // At the end of the text this is empty, which equals no keyword; callers can compare without a
    // check of their own.
    return text_.substr(at_, end == at_ ? 1 : end - at_);
  }
  bool Keyword(std::string_view word) {
    // Compares the whole word, so "notable" is not "not" followed by something, while "not(" is
    // read as "not" because a parenthesis ends the word.
    if (Word() != word) return false;
    at_ += word.size();
    Skip();
    return true;
  }

  // One level of unfolding is enough, as a part of the same kind was itself built through here and
  // is already flat: "a or (b or c)" gives one node with three parts.
  static void Join(TCondition& joined, TCondition&& part) {
    if (part.Kind == joined.Kind)
      for (TCondition& p : part.Parts) joined.Parts.push_back(std::move(p));
    else
      joined.Parts.push_back(std::move(part));
  }
  TCondition Any(int depth) {
    TCondition first = All(depth);
    // Only looks, without consuming: a lone part is returned bare, never wrapped in a node with
    // one part.
    if (Word() != "or") return first;
    TCondition any{TCondition::Any, {}, {}};
    Join(any, std::move(first));
    while (Keyword("or")) Join(any, All(depth));
    return any;
  }
  TCondition All(int depth) {
    // Reads tighter parts first, so "a or b and c" becomes a or (b and c).
    TCondition first = Unary(depth);
    if (Word() != "and") return first;
    TCondition all{TCondition::All, {}, {}};
    Join(all, std::move(first));
    while (Keyword("and")) Join(all, Unary(depth));
    return all;
  }
  TCondition Unary(int depth) {
    // Each "not" and each "(" adds one level, and 64 of them pass. Without the bound, a text of
    // thousands of "(" would recurse as deep as it is long.
    if (depth > kMaxDepth)
      Fail("a comparison: conditions nest at most " +
           std::to_string(kMaxDepth) + " deep");
    // Takes just the next unary, so "not a and b" is (not a) and b.
    if (Keyword("not")) return {TCondition::Not, {}, {Unary(depth + 1)}};
    if (at_ < text_.size() && text_[at_] == '(') {
      ++at_;
      Skip();
      TCondition inner = Any(depth + 1);
      if (at_ >= text_.size() || text_[at_] != ')') Fail("')'");
      ++at_;
      Skip();
      return inner;
    }
    return {TCondition::Compare, Comparison(), {}};
  }

  TComparison Comparison() {
    TComparison t;
    const std::string_view name = Word();
    const std::optional<int> measure = MeasureNamed(name);
    if (!measure) {
      std::vector<std::string> all;
      std::string names;
      for (int m = 0; m < MeasureCount; ++m) {
        all.emplace_back(MeasureNames[m]);
        names += (m ? ", " : "") + all.back();
      }
      // A near name is looked for only when there is a word; for a sign such as ")" the full list
      // of measures is given instead.
      const auto meant = !name.empty() && WordByte(name.front())
                             ? NearestWord(name, all)
                             : std::nullopt;
      std::string expected = "a measure";
      if (meant) {
        expected += " (did you mean '";
        expected += *meant;
        expected += "'?)";
      } else {
        expected += ": ";
        expected += names;
        expected += ", or '(' or 'not'";
      }
      Fail(expected);
    }
    t.Measure = *measure;
    at_ += name.size();
    Skip();
    if (at_ < text_.size() && text_[at_] == '@') {
      ++at_;
      // Takes the run of digits, dots and commas and leaves its form and range to RegionOf. The
      // position moves on only after success, so an error points just after the "@".
      size_t end = at_;
      while (end < text_.size() &&
             (std::isdigit(static_cast<unsigned char>(text_[end])) ||
              text_[end] == '.' || text_[end] == ','))
        ++end;
      const std::optional<TRegion> region =
          RegionOf(text_.substr(at_, end - at_));
      if (!region)
        Fail(
            "a region X0..X1,Y0..Y1 of cells (0 <= X0 <= X1 <= 95, 0 <= Y0 "
            "<= Y1 <= 63)");
      t.Region = *region;
      at_ = end;
      Skip();
    }
    int op = -1;
    // The longest sign wins whatever the order of the table: on "<=5", "<" matches first and "<="
    // replaces it; on ">=5", ">" comes later but is shorter and is passed over.
    for (int o = 0; o < 6; ++o) {
      const std::string_view sign = kOps[o];
      if (text_.substr(at_, sign.size()) == sign &&
          (op < 0 || sign.size() > std::string_view(kOps[op]).size()))
        op = o;
    }
    if (op < 0) Fail("a comparison: <, <=, =, !=, >= or >");
    t.Op = static_cast<TComparison::TOp>(op);
    at_ += std::string_view(kOps[op]).size();
    Skip();
    size_t end = at_;
    while (end < text_.size() &&
           std::isdigit(static_cast<unsigned char>(text_[end])))
      ++end;
    // Without digits, as in "-5", this fails here. In "1.5" the count is 1 and the ".5" left over
    // is refused in Whole.
    const auto count = ParseCount(text_.substr(at_, end - at_));
    if (end == at_ || !count || *count > kMaxBound)
      Fail("a count from 0 to " + std::to_string(kMaxBound));
    t.Value = static_cast<int>(*count);
    at_ = end;
    Skip();
    return t;
  }

  std::string_view text_;
  size_t at_ = 0;
};

std::string TermText(const TComparison& t) {
  std::string text = MeasureNames[t.Measure];
  // A region that is the whole map is left out, as one without "@" is the plain form.
  if (!t.Region.Whole()) {
    char region[48];
    std::snprintf(region, sizeof region, "@%d..%d,%d..%d", t.Region.X0,
                  t.Region.X1, t.Region.Y0, t.Region.Y1);
    text += region;
  }
  text += " ";
  text += kOps[t.Op];
  text += " ";
  text += std::to_string(t.Value);
  return text;
}

// `c` as a part of a condition of kind `outer`: in parentheses where the
// words would otherwise join differently.
std::string PartText(const TCondition& c, TCondition::TKind outer) {
  // An "or" needs parentheses inside "and" or "not", an "and" only inside "not", since "and"
  // already binds tighter than "or". Thus "a and (b or c)" keeps them and "a or b and c" has none.
  const bool needs = (c.Kind == TCondition::Any && outer != TCondition::Any) ||
                     (c.Kind == TCondition::All && outer == TCondition::Not);
  if (!needs) return WhereText(c);
  std::string text = "(";
  text += WhereText(c);
  text += ")";
  return text;
}

}  // namespace

TCondition ParseWhere(std::string_view text) { return TParser(text).Whole(); }

std::string WhereText(const TCondition& c) {
  switch (c.Kind) {
    case TCondition::Compare:
      return TermText(c.Term);
    case TCondition::Not: {
      std::string text = "not ";
      text += PartText(c.Parts.front(), TCondition::Not);
      return text;
    }
    // Both "and" and "or" come here; each part is told the kind around it so that it can decide on
    // its parentheses.
    default: {
      std::string text;
      for (const TCondition& part : c.Parts) {
        if (!text.empty()) text += c.Kind == TCondition::Any ? " or " : " and ";
        text += PartText(part, c.Kind);
      }
      return text;
    }
  }
}

namespace {

TCondition Joined(TCondition::TKind kind, std::vector<TCondition> parts) {
  // One part is returned as it is, whatever `kind` says, just as the parser leaves a lone
  // comparison bare.
  if (parts.size() == 1) return std::move(parts.front());
  TCondition joined{kind, {}, {}};
  // Unfolds one level, so parts of the same kind are expected to be flat already, as those made by
  // ParseWhere or by this function are.
  for (TCondition& part : parts)
    if (part.Kind == kind)
      for (TCondition& p : part.Parts) joined.Parts.push_back(std::move(p));
    else
      joined.Parts.push_back(std::move(part));
  return joined;
}

}  // namespace

TCondition AllOf(std::vector<TCondition> parts) {
  return Joined(TCondition::All, std::move(parts));
}
TCondition AnyOf(std::vector<TCondition> parts) {
  return Joined(TCondition::Any, std::move(parts));
}
TCondition NoneOf(std::vector<TCondition> parts) {
  // Two parts a and b give "not (a or b)"; one part alone gives "not a".
  return {TCondition::Not, {}, {AnyOf(std::move(parts))}};
}

std::optional<TCondition> Between(int measure, const TRegion& region, int low,
                                  int high) {
  std::vector<TCondition> ends;
  // A low end of 0 or less is left out because a count can't fall below 0: 0 to 100 gives only "<=
  // 100", 5 to 100 gives both ends joined by "and". Ends in the wrong order are not refused; 10 to
  // 5 makes a condition no count meets.
  if (low > 0)
    ends.push_back({TCondition::Compare,
                    {measure, region, TComparison::AtLeast, low},
                    {}});
  // Measured against the whole map even for a smaller region, so a high end above the region's own
  // cells is still written out.
  if (high < MapWidth * MapHeight)
    ends.push_back({TCondition::Compare,
                    {measure, region, TComparison::AtMost, high},
                    {}});
  if (ends.empty()) return std::nullopt;
  return AllOf(std::move(ends));
}
