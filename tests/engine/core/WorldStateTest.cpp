// Static names over one world's state: an event's handlers and a field's value belong to the
// world that was running when they were set, never to another world beside it, and go with it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/WorldEvent.h"
#include "engine/core/WorldField.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {
struct Board {
  using Scored = Delegate<void(int points)>;
  static inline WorldEvent<Scored> OnScored;

  // The initialisers are the defaults a new world starts from. Each WorldField names one member by
  // its pointer, so a new field needs a member here first.
  struct Values {
    int level = 1;
    bool over = false;
  };
  static inline WorldField<&Values::level> level;
  static inline WorldField<&Values::over> over;
};

// Counts the points it hears while alive.
class Tally {
 public:
  Tally() : h_(Board::Scored::FromFunction([this](int p) { heard.push_back(p); }, this)) {
    Board::OnScored += h_;
  }
  // Must run while the world that took the handler is the running one, so declare a Tally after
  // its world: it is then destroyed first.
  ~Tally() { Board::OnScored -= h_; }
  // The lambda in h_ captures `this`, so a copy would still record into the original, and its
  // destructor would unsubscribe the original's handler.
  Tally(const Tally&) = delete;
  Tally& operator=(const Tally&) = delete;
  std::vector<int> heard;

 private:
  Board::Scored h_;
};
}  // namespace

TEST(WorldState, EachWorldHearsOnlyTheRaisesMadeWhileItRuns) {
  test::TestWorld level;
  Tally inLevel;
  {
    test::TestWorld preview;
    EXPECT_FALSE(Board::OnScored) << "a new world starts with nobody listening";
    Tally inPreview;
    Board::OnScored(5);
    EXPECT_EQ(inPreview.heard, std::vector<int>{5});
    EXPECT_TRUE(inLevel.heard.empty()) << "the preview's raise stays in the preview";
  }
  Board::OnScored(7);
  // Hearing 7 also shows that `level` became the running world again once the preview ended.
  EXPECT_EQ(inLevel.heard, std::vector<int>{7});
  EXPECT_EQ(Board::OnScored.count(), 1u) << "the preview's handler went with it";
}

TEST(WorldState, AWorldsHandlersGoWithItAndNoWorldHasNone) {
  int heard = 0;
  const auto count = Board::Scored::FromFunction([&](int) { ++heard; }, &heard);
  Board::OnScored(1);  // no world: nobody to call
  Board::OnScored += count;
  {
    test::TestWorld run;
    Board::OnScored(2);
    EXPECT_EQ(heard, 0) << "a handler added with no world belongs to none";
    Board::OnScored += count;
    Board::OnScored(3);
    EXPECT_EQ(heard, 1);
  }
  test::TestWorld next;
  // Nothing removed `count` from the first world; it went when that world ended.
  Board::OnScored(4);
  EXPECT_EQ(heard, 1) << "the next run starts with nobody listening";
}

TEST(WorldState, EachWorldKeepsItsOwnValuesFromTheirDefaults) {
  EXPECT_EQ(Board::level, 1) << "no world reads the defaults";
  test::TestWorld level;
  Board::level = 3;
  ++Board::level;
  Board::over = true;
  {
    test::TestWorld preview;
    EXPECT_EQ(Board::level, 1);
    EXPECT_FALSE(Board::over);
    // Starts from the preview's own 1, giving 11; the outer world's 4 would have given 14.
    Board::level += 10;
    EXPECT_EQ(Board::level, 11);
  }
  EXPECT_EQ(Board::level, 4) << "the preview's change stays in the preview";
  EXPECT_TRUE(Board::over);
  // Behaves as on a plain int: the expression gives the old 4 and leaves 3.
  EXPECT_EQ(Board::level--, 4);
  EXPECT_EQ(Board::level, 3);
}
