// Spoiler files: plain-text lists written into the user directory from a debug menu: the
// object kinds in one line each, the artifacts with all their powers, a table of the monster
// races and their full recall texts. Headings are English; names follow the language options.
#pragma once

#include <cstdint>

struct object_record;

// The menu of the four files.
void cmd_spoiler_menu();

// Each writer tells the player how it went: "スポイラーファイルを作成できません。" when the file
// cannot be made, "スポイラーファイルをクローズできません。" when writing or closing failed,
// "スポイラーファイルの作成に成功しました。" otherwise. True on success.
bool write_item_spoilers(const char *name);
bool write_artifact_spoilers(const char *name);
bool write_monster_spoiler_table(const char *name);
bool write_monster_spoiler_info(const char *name);

// A heading through the text-output hook: the text, a newline, then one underline character
// per byte of the text and a newline.
void write_spoiler_heading(const char *text, char underline);

// One line's values for a kind: its plain object named as fully known, the damage dice or
// base armor, the weight in kilograms, the level and the value as known.
struct kind_spoiler_values {
  char name[160];
  char damage_or_armor[16];
  char weight[16];
  int level;
  int32_t value;
};
void describe_kind_for_spoiler(int kind, kind_spoiler_values *out);

// An artifact as an object of its kind with the artifact's own values; false when no kind has
// its tval and sval.
bool make_artifact_object_for_spoiler(int artifact, object_record *object);
