// What find --by ranks by: measures, rarity and scores, read and written
// as one text.
#include "search/Score.h"

#include <gtest/gtest.h>

#include <string>

#include "search/SearchError.h"
#include "search/SearchRequest.h"

namespace {

// Takes the text through a request and back, so each case checks RankingOf, SetRanking and
// RankingText together and not the parsed value alone.
std::string RankingTextOf(const std::string& text) {
  TSearchRequest request;
  SetRanking(request, RankingOf(text));
  return RankingText(request);
}

}  // namespace

TEST(Ranking, ReadsAsOneText) {
  const struct {
    const char* Text;
    const char* One;
  } kCases[] = {
      {"desert", "desert"},
      {"-islands", "-islands"},
      {"rarity", "rarity"},
      {"desert+2*ice-lakes", "desert + 2 * ice - lakes"},
      {"  desert +\t2 * ice -lakes ", "desert + 2 * ice - lakes"},
      {"-3 * largest_land_x + continents", "-3 * largest_land_x + continents"},
      {"- desert", "-desert"},  // one measure is ranked as the measure
      {"1 * coast", "coast"},
      {"2 * coast", "2 * coast"},  // a score: its column says twice
      {"sea - sea + plain", "sea - sea + plain"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(RankingTextOf(c.Text), c.One) << c.Text;
    // The text written must read back as itself; if it changed on a second pass, one ranking would
    // have two texts.
    EXPECT_EQ(RankingTextOf(c.One), c.One) << c.One;
  }
  const TScore score = ParseScore("desert + 2 * ice - lakes");
  // A minus is held in the weight, so "- lakes" is the term {msLakes, -1}, and terms keep the
  // order they were written in.
  EXPECT_EQ(score, (TScore{{tcDesert, 1}, {tcIce, 2}, {msLakes, -1}}));
  EXPECT_EQ(ScoreText(score, true), "desert+2*ice-lakes");
  EXPECT_EQ(ParseScore(ScoreText(score, true)), score);
}

TEST(Ranking, WhatIsNoRankingNamesWhereItFails) {
  const struct {
    std::string Text;
    int64_t Column;  // 0: a word alone, no column
    const char* Says;
  } kCases[] = {
      {"desrt", 0, "did you mean 'desert'?"},
      {"-rarty", 0, "did you mean 'rarity'?"},
      {"desert +", 9, "expected a measure"},
      {"desert 2", 8, "expected '+', '-' or the end"},
      {"0 * ice", 1, "a weight from 1 to 10000"},
      {"10001*ice", 1, "a weight from 1 to 10000"},
      {"2 ice", 3, "'*' after the weight"},
      {"desert + ice@0..9,0..9", 13, "'+', '-' or the end"},
      {std::string(1025, 'a'), 1, "at most 1024 bytes"},
  };
  for (const auto& c : kCases) {
    try {
      RankingOf(c.Text);
      ADD_FAILURE() << c.Text << " was taken";
    } catch (const TSearchError& e) {
      EXPECT_EQ(e.Fault, TSearchError::BadMeasure) << c.Text;
      // Columns count from 1, and a text that ends too early is faulted one past its last byte:
      // "desert +" has 8 bytes, so the missing measure is at 9.
      EXPECT_EQ(e.Low, c.Column) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos)
          << e.what();
    }
  }
  // 33 terms: one too many.
  std::string many = "sea";
  // The text is 3 + 32 * 6 = 195 bytes, well under 1024, so the refusal comes from the count of
  // terms and not from the length.
  for (int i = 0; i < 32; ++i) many += " + sea";
  EXPECT_THROW(RankingOf(many), TSearchError);
}
