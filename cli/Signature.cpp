/*
 * Holds a search's description as ordered fields and converts it to and from a single line of
 * text. Parse splits the line, feeds the pieces through the same Add and AddFlag that a search
 * uses, and then refuses contradictory fields. The accessors read the stored text again at each
 * call; only the shard numbers are kept in parsed form.
 */
#include "cli/Signature.h"

#include <charconv>

#include "search/Bounds.h"
#include "search/Score.h"
#include "search/SearchError.h"

namespace {

template <class T>
bool Number(std::string_view text, T& value) {
  // The whole text must be the number: "" and "12x" fail. A failure can still change `value`, as
  // "12x" stores 12.
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

void TSignature::Add(std::string key, std::string value) {
  if (key == "shard") {
    const size_t slash = value.find('/');
    if (slash != std::string::npos) {
      // "2/8" gives index 2 of 8. Results are not checked here; Parse does that by comparing the
      // text with the numbers.
      Number(std::string_view(value).substr(0, slash), shardIndex_);
      Number(std::string_view(value).substr(slash + 1), shardCount_);
    }
  }
  fields_.emplace_back(std::move(key), std::move(value));
}

void TSignature::AddFlag(std::string key) {
  fields_.emplace_back(std::move(key), std::nullopt);
}

std::string TSignature::Text() const {
  std::string text;
  // Nothing is escaped, so a blank inside a key or value would be read back as two fields.
  for (const auto& [key, value] : fields_) {
    if (!text.empty()) text += ' ';
    text += key;
    if (value) text += "=" + *value;
  }
  return text;
}

std::optional<TSignature> TSignature::Parse(std::string_view text) {
  TSignature s;
  while (!text.empty()) {
    const size_t blank = text.find(' ');
    const std::string_view field = text.substr(0, blank);
    text = blank == std::string_view::npos ? "" : text.substr(blank + 1);
    // A leading blank or two in a row give an empty field, which is refused.
    if (field.empty()) return std::nullopt;
    // Split at the first '=', so a value may contain more of them.
    const size_t equals = field.find('=');
    if (equals == std::string_view::npos)
      s.AddFlag(std::string(field));
    else
      s.Add(std::string(field.substr(0, equals)),
            std::string(field.substr(equals + 1)));
  }
  // What every search has, and has right.
  const auto shard = s.Value("shard");
  const auto format = s.Value("format");
  const auto limit = s.Value("limit");
  // Shards count from 0, so "4/4" is refused. Rebuilding the text also refuses "01/4", which
  // parses but is not how the line is written. A limit of "-" means none, and `top` and `by` must
  // come together.
  if (!shard || s.shardCount_ == 0 || s.shardIndex_ >= s.shardCount_ ||
      *shard !=
          std::to_string(s.shardIndex_) + "/" + std::to_string(s.shardCount_) ||
      !format || (*format != "csv" && *format != "json") || !limit ||
      (*limit != "-" && !s.Limit()) || (s.Value("nearest") && !s.Nearest()) ||
      s.Value("top").has_value() != s.By().has_value() ||
      (s.Value("top") && !s.Top()))
    return std::nullopt;
  const auto range = s.Value("range");
  const auto list = s.Value("seeds-from");
  // Exactly one source of seeds: both or neither is refused.
  if (range.has_value() == list.has_value()) return std::nullopt;
  TSeedRange whole;
  if (range) {
    const size_t dots = range->find("..");
    if (dots == std::string_view::npos ||
        !Number(range->substr(0, dots), whole.First) ||
        !Number(range->substr(dots + 2), whole.Last) ||
        whole.First > whole.Last)
      return std::nullopt;
  } else if (int64_t n = 0;
             !Number(list->substr(0, list->find(':')), n) || n < 0) {
    return std::nullopt;
  }
  return s;
}

std::optional<std::string_view> TSignature::Value(std::string_view key) const {
  // The first field with the key wins, and a flag counts as absent. The view points into fields_
  // and must not outlive a change to it.
  for (const auto& [k, v] : fields_)
    if (k == key && v) return std::string_view(*v);
  return std::nullopt;
}

std::optional<int64_t> TSignature::Count(std::string_view key) const {
  const auto value = Value(key);
  int64_t n = 0;
  if (!value || !Number(*value, n) || n < 0) return std::nullopt;
  return n;
}

std::optional<std::pair<int, bool>> TSignature::By() const {
  const auto by = Value("by");
  if (!by) return std::nullopt;
  if (*by == "rarity") return std::pair{-1, true};
  const bool fewest = by->starts_with('-');
  // Measures are tried before scores: "-NAME" gives the measure with the fewest first, while other
  // text goes whole to ParseScore, minus sign included, which is called only to see whether it
  // throws.
  if (const auto measure = MeasureNamed(by->substr(fewest ? 1 : 0)))
    return std::pair{*measure, fewest};
  try {
    ParseScore(*by);
    return std::pair{-1, false};
  } catch (const TSearchError&) {
    return std::nullopt;
  }
}

TSeedRange TSignature::Whole() const {
  TSeedRange whole;
  if (const auto range = Value("range")) {
    const size_t dots = range->find("..");
    // The conversions go unchecked because Parse has already tried them on any line it accepted.
    Number(range->substr(0, dots), whole.First);
    Number(range->substr(dots + 2), whole.Last);
  } else if (const auto list = Value("seeds-from")) {
    int64_t n = 0;
    Number(list->substr(0, list->find(':')), n);
    // A list of 5 gives positions 0 to 4; an empty one gives 0 to -1, whose Count() is 0.
    whole = {0, n - 1};
  }
  return whole;
}

TOutputFormat TSignature::Format() const {
  return Value("format") == "json" ? TOutputFormat::Json : TOutputFormat::Csv;
}

bool TSignature::SameSearch(const TSignature& other) const {
  const auto withoutShard = [](const TSignature& s) {
    auto fields = s.fields_;
    // The index may differ but not the count: 0/4 and 1/4 can match, 0/4 and 0/8 cannot. The
    // remaining fields must agree in order too.
    std::erase_if(fields, [](const auto& f) { return f.first == "shard"; });
    return fields;
  };
  return shardCount_ == other.shardCount_ &&
         withoutShard(*this) == withoutShard(other);
}
