// The shipped object data (limits, object kinds, artifacts, ego items and flavors), loaded once
// from a copy of the built library tree's data files, for tests that name real objects. Each
// test publishes the arrays again (other fixtures clear the globals) and gets the kinds, egos
// and flavors back as they were loaded when it ends.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/data_init.h"
#include "data/object_records.h"
#include "data/world_records.h"
#include "interface/message_log.h"
#include "make_object_fixture.h"
#include "objects/object.h"
#include "player/options.h"

// Code page 932 text as UTF-8, so that expectations read as written.
inline std::string utf8(const std::string &cp932) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  std::string out(cp932.size() * 3 + 16, '\0');
  char *src = const_cast<char *>(cp932.data());
  std::size_t src_left = cp932.size();
  char *dst = out.data();
  std::size_t dst_left = out.size();
  std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return "<not CP932: " + cp932 + ">";
  out.resize(out.size() - dst_left);
  return out;
}

inline std::string U(const char8_t *text) { return reinterpret_cast<const char *>(text); }

class shipped_object_data {
 public:
  // Loads the files on first use; false when they are missing.
  static bool load() {
    static const bool loaded = [] {
      if (!publish_shipped_object_data()) return false;
      saved().limits = game_limits;
      saved().kinds = object_kind_array;
      saved().kind_names = object_kind_names;
      saved().artifacts = artifact_array;
      saved().egos = ego_item_array;
      saved().ego_names = ego_item_names;
      saved().flavors = flavor_array;
      saved().flavor_names = flavor_names;
      saved().kind_copy = shipped_kinds_as_loaded();
      saved().ego_copy = shipped_egos_as_loaded();
      return true;
    }();
    return loaded;
  }

  // Points the globals at the loaded arrays.
  static void publish() {
    const arrays &a = saved();
    game_limits = a.limits;
    object_kind_array = a.kinds;
    object_kind_names = a.kind_names;
    artifact_array = a.artifacts;
    ego_item_array = a.egos;
    ego_item_names = a.ego_names;
    flavor_array = a.flavors;
    flavor_names = a.flavor_names;
  }

  // Undoes what a test changed in the kinds and ego items.
  static void restore() {
    arrays &a = saved();
    std::copy(a.kind_copy.begin(), a.kind_copy.end(), a.kinds);
    std::copy(a.ego_copy.begin(), a.ego_copy.end(), a.egos);
  }

  // The kind with that English name; 0 (and a test failure) when there is none.
  static int kind_named(const char *english) {
    for (int i = 1; i < game_limits->object_kind_count; i++) {
      const object_kind &k = object_kind_array[i];
      if (k.name_en && std::strcmp(object_kind_names + k.name_en, english) == 0) return i;
    }
    ADD_FAILURE() << "no kind named " << english;
    return 0;
  }
  static int kind_of(int tval, int sval) {
    for (int i = 1; i < game_limits->object_kind_count; i++)
      if (object_kind_array[i].tval == tval && object_kind_array[i].sval == sval) return i;
    ADD_FAILURE() << "no kind " << tval << "," << sval;
    return 0;
  }
  // The first flavor of a tval whose English text is this one.
  static int flavor_named(const char *english) {
    for (int i = 1; i < game_limits->flavor_count; i++) {
      const flavor_record &f = flavor_array[i];
      if (f.name_en && std::strcmp(flavor_names + f.name_en, english) == 0) return i;
    }
    ADD_FAILURE() << "no flavor named " << english;
    return 0;
  }
  static int ego_named(const char *english) {
    for (int i = 1; i < game_limits->ego_item_count; i++) {
      const ego_item_record &e = ego_item_array[i];
      if (e.name_en && std::strcmp(ego_item_names + e.name_en, english) == 0) return i;
    }
    ADD_FAILURE() << "no ego item named " << english;
    return 0;
  }
  static int artifact_named(const char *english) {
    for (int i = 1; i < game_limits->artifact_count; i++)
      if (std::strcmp(artifact_array[i].name_en, english) == 0) return i;
    ADD_FAILURE() << "no artifact named " << english;
    return 0;
  }

 private:
  struct arrays {
    limits_record *limits = nullptr;
    object_kind *kinds = nullptr;
    char *kind_names = nullptr;
    artifact_record *artifacts = nullptr;
    ego_item_record *egos = nullptr;
    char *ego_names = nullptr;
    flavor_record *flavors = nullptr;
    char *flavor_names = nullptr;
    std::vector<object_kind> kind_copy;
    std::vector<ego_item_record> ego_copy;
  };
  static arrays &saved() {
    static arrays a;
    return a;
  }
};

// A test over the shipped objects: options at their defaults (Japanese names), an empty string
// table, the kinds as loaded.
class ShippedObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!shipped_object_data::load()) GTEST_SKIP() << "the shipped data files did not load";
    shipped_object_data::publish();
    shipped_object_data::restore();
    init_options();
    init_string_table();
  }
  void TearDown() override {
    if (!object_kind_array) return;
    shipped_object_data::restore();
    free_string_table();
  }

  // A single object of the kind with the kind's values.
  static object_record make(int kind, int number = 1) {
    object_record o{};
    init_object_from_kind(&o, kind);
    o.number = static_cast<uint8_t>(number);
    return o;
  }
  static void aware(int kind, bool on = true) { object_kind_array[kind].aware = on ? 1 : 0; }
  static void english(bool on) { set_option(OPT_ENGLISH_OBJECT, on); }
};
