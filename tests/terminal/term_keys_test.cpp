// The key queue: ring order, the full-queue rule, push-back, waiting and flushing.
#include <string>

#include "term_fixture.h"

namespace {

// Exercises the key queue on the in-memory terminal of TermTest, where hook calls are recorded and
// time is a fake clock. Tests fill the ring directly, by queuing or pushing back, or indirectly
// through the terminal's timed script, which hands over keys when the queue is asked for one. They
// then drain it and compare the order, the result codes and the recorded actions. The hooks and
// flags a test changes live in its own fixture, so they do not reach the next test.
class TermKeys : public TermTest {
 protected:
  // Equal read and write positions mean an empty queue, so one of the 8 slots has to stay free.
  void SetUp() override { start(20, 5, 8); }  // holds 7 keys

  std::string take_all() {
    std::string keys;
    char key;
    while (take_term_key(&key, false, true) == 0) keys += key;
    return keys;
  }
};

TEST_F(TermKeys, RingKeepsOrderAcrossTheWrap) {
  // Starting at slot 0, the rounds use slots 0-4, then 5-7 and 0-1, then 2-6, so the second one
  // crosses the end.
  for (int round = 0; round < 3; round++) {
    for (char key : std::string("abcde")) ASSERT_EQ(queue_term_key(key), 0);
    EXPECT_EQ(take_all(), "abcde") << "round " << round;
  }
}

TEST_F(TermKeys, FullQueueRefusesTheNewKeyAndKeepsTheRest) {
  // Start part-way round the ring so the full queue wraps.
  queue_term_key('x');
  take_all();
  for (char key : std::string("1234567")) ASSERT_EQ(queue_term_key(key), 0);
  EXPECT_EQ(queue_term_key('8'), 1);
  EXPECT_EQ(push_back_term_key('0'), 1);
  EXPECT_EQ(take_all(), "1234567");
}

TEST_F(TermKeys, PushBackIsReadFirst) {
  queue_term_key('b');
  queue_term_key('c');
  EXPECT_EQ(push_back_term_key('a'), 0);
  EXPECT_EQ(push_back_term_key('Z'), 0);
  EXPECT_EQ(take_all(), "Zabc");
  // Push-back into an empty queue at read position 0 wraps to the end of the ring.
  flush_term_keys();
  EXPECT_EQ(push_back_term_key('q'), 0);
  // The slot before 0 in a ring of 8 is 7.
  EXPECT_EQ(term->key_read, 7);
  EXPECT_EQ(take_all(), "q");
}

TEST_F(TermKeys, KeyZeroIsRefused) {
  // An empty queue hands back key 0, so a queued 0 could not be told from no key.
  EXPECT_EQ(queue_term_key(0), -1);
  EXPECT_EQ(push_back_term_key(0), -1);
  EXPECT_EQ(take_all(), "");
}

TEST_F(TermKeys, PeekLeavesTheKeyAndEmptyQueueGivesZero) {
  char key = 'x';
  EXPECT_EQ(take_term_key(&key, false, false), 1);
  EXPECT_EQ(key, 0);
  queue_term_key('k');
  EXPECT_EQ(take_term_key(&key, false, false), 0);
  EXPECT_EQ(key, 'k');
  EXPECT_EQ(take_term_key(&key, false, true), 0);
  EXPECT_EQ(key, 'k');
  EXPECT_EQ(take_term_key(&key, false, true), 1);
}

TEST_F(TermKeys, TakingSendsBoredAndEventActions) {
  char key;
  // No wait: bored, then one event(0) on an empty queue.
  memory_term_clear_calls(&memory);
  take_term_key(&key, false, true);
  ASSERT_EQ(memory.calls.size(), 2u);
  EXPECT_EQ(memory.calls[0].action, TERM_EXTRA_BORED);
  EXPECT_EQ(memory.calls[1].action, TERM_EXTRA_EVENT);
  EXPECT_EQ(memory.calls[1].value, 0);

  // A key in the queue: bored only.  Never bored: nothing.
  queue_term_key('a');
  memory_term_clear_calls(&memory);
  take_term_key(&key, false, false);
  EXPECT_EQ(memory.calls.size(), 1u);
  term->never_bored = true;
  memory_term_clear_calls(&memory);
  // The peek above left 'a' queued, so even a waiting call has no reason to send an event.
  take_term_key(&key, true, true);
  EXPECT_TRUE(memory.calls.empty());
}

TEST_F(TermKeys, WaitingSendsEventsUntilAKeyArrives) {
  // With the bored action off, each recorded call is an event, which lets the loop below expect
  // the waiting value 1 throughout.
  term->never_bored = true;
  memory_term_type_after(&memory, 250, "w");
  char key;
  EXPECT_EQ(take_term_key(&key, true, true), 0);
  EXPECT_EQ(key, 'w');
  EXPECT_EQ(memory.clock_ms, 250u);
  EXPECT_GE(memory_term_count_calls(&memory, MEMORY_TERM_EXTRA, TERM_EXTRA_EVENT), 1);
  for (const memory_term_call &call : memory.calls) EXPECT_EQ(call.value, 1);
}

TEST_F(TermKeys, WaitWithoutAnEventActionDoesNotHang) {
  term->extra_hook = nullptr;
  char key;
  EXPECT_EQ(take_term_key(&key, true, true), 1);
}

TEST_F(TermKeys, FlushSendsFlushThenEmptiesTheQueue) {
  queue_term_key('a');
  queue_term_key('b');
  memory_term_type(&memory, "typed ahead");
  memory_term_type_after(&memory, 5, "later");
  memory_term_clear_calls(&memory);
  EXPECT_EQ(flush_term_keys(), 0);
  ASSERT_EQ(memory.calls.size(), 1u);
  EXPECT_EQ(memory.calls[0].action, TERM_EXTRA_FLUSH);
  EXPECT_EQ(term->key_read, 0);
  EXPECT_EQ(term->key_write, 0);
  // Keys typed before the flush went with it; keys typed later arrive.
  EXPECT_EQ(take_all(), "");
  // take_all does not wait, so the clock has not reached the 5 ms at which "later" is due.
  EXPECT_GT(memory_term_script_left(&memory), 0);
  char key;
  EXPECT_EQ(take_term_key(&key, true, true), 0);
  EXPECT_EQ(key, 'l');
}

TEST_F(TermKeys, ExtraAndUserHookCalls) {
  memory.user_result = 42;
  memory.sound_result = 7;
  EXPECT_EQ(call_term_user_hook(3), 42);
  EXPECT_EQ(call_term_extra_hook(TERM_EXTRA_SOUND, 12), 7);
  term->user_hook = nullptr;
  term->extra_hook = nullptr;
  EXPECT_EQ(call_term_user_hook(0), -1);
  EXPECT_EQ(call_term_extra_hook(TERM_EXTRA_BELL, 0), -1);
}

}  // namespace
