// The string table and the message log: repeats, shared texts, and the text ring wrapping
// over itself while every live message keeps its text.
#include <deque>
#include <random>
#include <string>

#include "interface/message_log.h"
#include <gtest/gtest.h>

namespace {

class MessageLogTest : public ::testing::Test {
 protected:
  void SetUp() override { init_message_log(); }
  void TearDown() override { free_message_log(); }
};

TEST_F(MessageLogTest, RepeatsOfTheNewestMessageAreCounted) {
  add_message("You hit it.", MSG_HIT);
  add_message("You hit it.", MSG_MISS);  // the type is not compared
  add_message("You hit it.", MSG_HIT);
  EXPECT_EQ(message_count(), 1);
  EXPECT_STREQ(message_text(0), "You hit it. <3x>");
  EXPECT_EQ(message_type(0), MSG_HIT);
  add_message("Other.", 0);
  EXPECT_STREQ(message_text(0), "Other.");
  EXPECT_STREQ(message_text(1), "You hit it. <3x>");
  EXPECT_STREQ(message_text(2), "");
  EXPECT_STREQ(message_text(-1), "");
  EXPECT_EQ(message_type(7), 0);
}

TEST_F(MessageLogTest, ARecentEqualTextIsShared) {
  for (int i = 0; i < 8; i++) add_message(("filler " + std::to_string(i)).c_str(), 0);
  add_message("A", 0);
  add_message("B", 0);
  int head = message_log.head;
  add_message("A", MSG_KILL);
  EXPECT_EQ(message_log.head, head);  // no new text stored
  EXPECT_STREQ(message_text(0), "A");
  EXPECT_EQ(message_type(0), MSG_KILL);
  EXPECT_STREQ(message_text(2), "A");
  uint16_t newest = (message_log.next + MESSAGE_LOG_ENTRIES - 1) % MESSAGE_LOG_ENTRIES;
  uint16_t older = (message_log.next + MESSAGE_LOG_ENTRIES - 3) % MESSAGE_LOG_ENTRIES;
  EXPECT_EQ(message_log.text_offsets[newest], message_log.text_offsets[older]);
}

TEST_F(MessageLogTest, TextsOfEightKilobytesAreNotLogged) {
  std::string big(8192, 'x');
  add_message(big.c_str(), 0);
  add_message(nullptr, 0);
  EXPECT_EQ(message_count(), 0);
  big.pop_back();
  add_message(big.c_str(), 0);
  EXPECT_EQ(message_count(), 1);
  EXPECT_EQ(std::string(message_text(0)), big);
}

// Thousands of messages wrap both rings many times: first short unique texts fill the 2048
// entries, then texts of random length (with repeats and recurring texts that may be shared)
// wrap the 32 KB text ring. After every addition each live message must still read back as
// what was added, and the log never holds more than 2047 messages.
TEST_F(MessageLogTest, WrappingRingsDropTheOldestAndKeepEveryLiveText) {
  struct logged {
    std::string text;
    int count;
  };
  std::mt19937 random(12345);
  std::deque<logged> model;  // newest at the back
  std::vector<std::string> recent;
  int most = 0;
  bool text_ring_dropped = false;
  for (int n = 0; n < 24000; n++) {
    std::string text;
    int pick = static_cast<int>(random() % 10);
    if (n < 4000) {
      text = std::to_string(n);
    } else if (pick == 0) {
      text = model.back().text;  // a repeat
    } else if (pick == 1) {
      text = recent[random() % recent.size()];  // an older text that may be shared
    } else {
      int length = 1 + static_cast<int>(random() % (pick == 2 ? 3000 : 300));
      text = "#" + std::to_string(n) + ":";
      while (static_cast<int>(text.size()) < length) text += static_cast<char>('a' + random() % 26);
    }
    add_message(text.c_str(), static_cast<int>(random() % 30));
    if (!model.empty() && model.back().text == text) {
      model.back().count++;
    } else {
      model.push_back({text, 1});
    }
    recent.push_back(text);
    if (recent.size() > 40) recent.erase(recent.begin());

    int count = message_count();
    ASSERT_LE(count, MESSAGE_LOG_ENTRIES - 1);
    ASSERT_LE(count, static_cast<int>(model.size()));
    if (count < static_cast<int>(model.size()) && count < MESSAGE_LOG_ENTRIES - 1) text_ring_dropped = true;
    if (count > most) most = count;
    while (static_cast<int>(model.size()) > count) model.pop_front();
    for (int age = 0; age < count; age++) {
      const logged &want = model[model.size() - 1 - age];
      std::string expected = want.text;
      if (want.count > 1) expected = (expected + " <" + std::to_string(want.count) + "x>").substr(0, 1023);
      ASSERT_EQ(std::string(message_text(age)), expected) << "after message " << n << ", age " << age;
    }
  }
  EXPECT_EQ(most, MESSAGE_LOG_ENTRIES - 1);
  EXPECT_TRUE(text_ring_dropped);
}

TEST_F(MessageLogTest, TypeColors) {
  EXPECT_EQ(message_color(0), 1);
  EXPECT_EQ(set_message_type_color(MSG_KILL, 12), 0);
  add_message("dead", MSG_KILL);
  EXPECT_EQ(message_color(0), 12);
  EXPECT_EQ(set_message_type_color(30, 4), 1);
  EXPECT_EQ(set_message_type_color(-1, 4), 1);
  set_message_type_color(MSG_KILL, 0);
  EXPECT_EQ(message_color(0), 1);  // 0 reads as white
}

TEST(StringTableTest, InternsEachStringOnceAndFillsUp) {
  init_string_table();
  int a = intern_string("@r1");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(intern_string("@r1"), a);
  EXPECT_STREQ(interned_string(a), "@r1");
  for (int i = 0; i < 510; i++) ASSERT_GT(intern_string(("s" + std::to_string(i)).c_str()), 0);
  EXPECT_EQ(intern_string("one too many"), 0);
  EXPECT_EQ(intern_string("s3"), 5);  // present ones are still found
  EXPECT_EQ(interned_string(0), nullptr);
  EXPECT_EQ(interned_string(-1), nullptr);
  EXPECT_EQ(interned_string(512), nullptr);
  free_string_table();
  EXPECT_EQ(intern_string("x"), 0);
}

}  // namespace
