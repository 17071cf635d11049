// The live list: enabling order, changes while it is walked, members and lists that go first.
#include "engine/core/LiveList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mc {
namespace {

// Each member carries the slot that ties it to a list. Add takes both, and Leave goes through the
// slot alone, so the member needs no reference to the list it is in.
struct Member {
  explicit Member(std::string n) : name(std::move(n)) {}
  std::string name;
  LiveList<Member>::Slot slot;
};

std::vector<std::string> Names(const LiveList<Member>& list) {
  std::vector<std::string> out;
  for (Member* m : list.Items()) out.push_back(m->name);
  return out;
}

using Names_ = std::vector<std::string>;

TEST(LiveList, KeepsTheEnablingOrderAsMembersComeAndGo) {
  LiveList<Member> list;
  Member a("a"), b("b"), c("c"), d("d");
  for (Member* m : {&a, &b, &c, &d}) list.Add(m, m->slot);
  b.slot.Leave();
  EXPECT_EQ(Names(list), (Names_{"a", "c", "d"}));
  list.Add(&b, b.slot);
  EXPECT_EQ(Names(list), (Names_{"a", "c", "d", "b"})) << "coming back puts it last";
  // Unlike b, which had left and so went to the end, a is still in the list, and this call changes
  // nothing.
  list.Add(&a, a.slot);
  EXPECT_EQ(Names(list), (Names_{"a", "c", "d", "b"})) << "adding a member twice keeps its place";
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(list.Last(), &b);
  EXPECT_EQ(list.Find([](Member* m) { return m->name == "d"; }), &d);
  EXPECT_EQ(list.Find([](Member* m) { return m->name == "x"; }), nullptr);
  b.slot.Leave();
  EXPECT_EQ(list.Last(), &d) << "the last one still there";
  b.slot.Leave();
  EXPECT_EQ(list.size(), 3u) << "leaving twice is harmless";
}

TEST(LiveList, ManyLeavingFromTheMiddleKeepsTheRestInOrder) {
  LiveList<Member> list;
  // The list keeps plain pointers to the members, so each one is allocated on its own: growing
  // this vector moves the owners, not the members.
  std::vector<std::unique_ptr<Member>> members;
  for (int i = 0; i < 100; ++i) {
    members.push_back(std::make_unique<Member>(std::to_string(i)));
    list.Add(members.back().get(), members.back()->slot);
  }
  // Every member but each tenth leaves, front to back, which closes the holes on the way.
  Names_ expected;
  // 0, 10, 20 and so on up to 90 stay, which makes ten; the other ninety leave.
  for (int i = 0; i < 100; ++i) {
    if (i % 10 == 0)
      expected.push_back(std::to_string(i));
    else
      members[i]->slot.Leave();
  }
  EXPECT_EQ(Names(list), expected);
  EXPECT_EQ(list.size(), 10u);
  // Places are still right after closing the holes: these leave and come back last.
  members[0]->slot.Leave();
  members[50]->slot.Leave();
  list.Add(members[0].get(), members[0]->slot);
  // 0 and 50 have left and only 0 came back, so nine names remain, with 0 at the end.
  expected = {"10", "20", "30", "40", "60", "70", "80", "90", "0"};
  EXPECT_EQ(Names(list), expected);
}

TEST(LiveList, AWalkSeesTheMembersPresentWhenItStartsAndSkipsThoseThatLeave) {
  // Members a, b, c, d are m[0..3]; a, b and c are in the list when the walk starts, and
  // visiting `at` does `act`.
  using Act = std::function<void(LiveList<Member>&, Member * m)>;
  // `at` is the first letter of the member whose visit triggers `act`. `visited` is what the walk
  // must call, in order, and `after` is what the list holds when the walk is over.
  struct Case {
    const char* name;
    char at;
    Act act;
    Names_ visited;
    Names_ after;
  };
  const Case cases[] = {
      {"a later member leaves",
       'a',
       [](auto&, Member* m) { m[2].slot.Leave(); },
       {"a", "b"},
       {"a", "b"}},
      {"the visited member leaves",
       'b',
       [](auto&, Member* m) { m[1].slot.Leave(); },
       {"a", "b", "c"},
       {"a", "c"}},
      {"an earlier member leaves and comes back",
       'c',
       [](auto& l, Member* m) {
         // a was visited at the start and now rejoins behind c, yet this walk must not reach it a
         // second time.
         m[0].slot.Leave();
         l.Add(&m[0], m[0].slot);
       },
       {"a", "b", "c"},
       {"b", "c", "a"}},
      {"a new member joins",
       'a',
       [](auto& l, Member* m) { l.Add(&m[3], m[3].slot); },
       {"a", "b", "c"},
       {"a", "b", "c", "d"}},
      {"everyone leaves",
       'a',
       [](auto&, Member* m) {
         // m[3] never joined, so this also calls Leave on a slot without a list.
         for (int i = 0; i < 4; ++i) m[i].slot.Leave();
       },
       {"a"},
       {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    LiveList<Member> list;
    Member m[4] = {Member("a"), Member("b"), Member("c"), Member("d")};
    for (int i = 0; i < 3; ++i) list.Add(&m[i], m[i].slot);
    Names_ visited;
    list.ForEach([&](Member* v) {
      // Recorded before `act` runs, so a member that leaves during its own visit still counts as
      // visited.
      visited.push_back(v->name);
      if (v->name[0] == k.at) k.act(list, m);
    });
    EXPECT_EQ(visited, k.visited);
    EXPECT_EQ(Names(list), k.after);
  }
}

TEST(LiveList, WalksInsideWalksCloseTheirHolesOnlyAtTheEnd) {
  LiveList<Member> list;
  Member a("a"), b("b"), c("c");
  for (Member* m : {&a, &b, &c}) list.Add(m, m->slot);
  Names_ outer;
  list.ForEach([&](Member* m) {
    outer.push_back(m->name);
    // Only the visit to a starts the inner walk. When that walk ends with b gone, the outer one is
    // still at a and has to go on to c, neither calling b nor missing c.
    if (m != &a) return;
    list.ForEach([&](Member* inner) {
      if (inner == &b) b.slot.Leave();
    });
  });
  EXPECT_EQ(outer, (Names_{"a", "c"}));
  EXPECT_EQ(Names(list), (Names_{"a", "c"}));
}

TEST(LiveList, AMemberThatGoesLeavesAndAListThatGoesLetsItsMembersGo) {
  // Declared outside the list's scope, so it outlives the list, while `gone` below is destroyed
  // before it. The two cover both orders of destruction.
  Member kept("kept");
  {
    LiveList<Member> list;
    {
      Member gone("gone");
      list.Add(&gone, gone.slot);
      list.Add(&kept, kept.slot);
    }
    EXPECT_EQ(Names(list), (Names_{"kept"}));
    EXPECT_TRUE(kept.slot.joined());
  }
  EXPECT_FALSE(kept.slot.joined());
  kept.slot.Leave();  // nothing to leave: the list has gone

  // A member moved to another list leaves the first one.
  LiveList<Member> first, second;
  // A slot belongs to one list at a time, so adding it to the second list takes it off the first
  // without a call to Leave.
  first.Add(&kept, kept.slot);
  second.Add(&kept, kept.slot);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(Names(second), (Names_{"kept"}));
}

}  // namespace
}  // namespace mc
