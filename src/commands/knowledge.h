// The knowledge menu ('~' and '|'): what the character knows of artifacts, monster races and
// object kinds, the high scores, the kill counts, the notes and the home's contents. The
// artifact, monster and object screens share one two-pane browser: groups on the left, the
// members of the group under the cursor on the right, and 'r' for the member's recall or
// full description.
#pragma once

#include <cstdint>
#include <vector>

struct object_record;

// The groups of the object and artifact screens (by tval) and of the monster screen (the
// uniques, then races by symbol).
struct object_knowledge_group {
  const char *name;
  uint8_t tval;
};
constexpr int OBJECT_KNOWLEDGE_GROUP_COUNT = 30;
extern const object_knowledge_group object_knowledge_groups[OBJECT_KNOWLEDGE_GROUP_COUNT];

struct monster_knowledge_group {
  const char *name;
  const char *symbols;  // null for the unique group
};
constexpr int MONSTER_KNOWLEDGE_GROUP_COUNT = 53;
extern const monster_knowledge_group monster_knowledge_groups[MONSTER_KNOWLEDGE_GROUP_COUNT];

// The menu and its screens.
void cmd_knowledge_menu();
void show_artifact_knowledge();
void show_monster_knowledge();
void show_object_knowledge();
void show_kill_counts();
void show_home_contents();

// The members of a group, in index order, and their number. The monster list may stop after
// its first member, which is all a test for an empty group needs.
int collect_artifacts_of_group(int group, std::vector<int> &out);
int collect_monsters_of_group(int group, std::vector<int> &out, bool stop_after_first);
int collect_kinds_of_group(int group, std::vector<int> &out);

// An artifact as an identified object of its kind; false when no kind has its tval and sval.
bool make_known_artifact_object(int artifact, object_record *object);
// The first object of the artifact found (on the level, in the inventory, in a store's or the
// home's stock) decides by its fully-known bit; an artifact found nowhere counts as fully
// known.
bool artifact_is_fully_known(int artifact);
// The values the example object of a kind gets before it is described.
void prepare_kind_example_object(object_record *object);
