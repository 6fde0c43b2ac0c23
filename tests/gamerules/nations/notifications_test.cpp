// Notifications: the setting keys behind each type, how a record is judged against the settings, and
// the ring that drops what does not fit.
#include <gtest/gtest.h>
#include "core/settings/user_settings.hpp"

#include <set>

#include "gamerules/notifications/notifications.hpp"
#include "tests/gamerules/nations/nations_fixture.hpp"

namespace nations_notifications_test {

namespace {

using namespace nations_test;
using notification::message;
using notification::message_type;

// Checks how notification records are judged and how they are queued. Most tests set up a fresh
// world, build a record with make or through the filling overload of post, then look either at the
// flags that judge returns or at what comes out of the queue. Judging depends on the settings and
// on who the local player is; queueing needs a local player but does not consult the settings. A
// new world has no local player, so tests that expect a queued record set one first.
message make(message_type t, dcon::nation_id source, dcon::nation_id target = {}, dcon::nation_id third = {}) {
	message m;
	m.title = "title";
	m.source = source;
	m.target = target;
	m.third = third;
	m.type = notification::type_byte(t);
	return m;
}

TEST(Notifications, EveryTypeJudgesExistingKeysAndFourKeysBelongToNoType) {
	std::set<uint8_t> used;
	for(auto const& r : notification::message_setting_roles) {
		for(uint8_t k : {r.source, r.target, r.third}) {
			if(k == notification::no_setting)
				continue;
			// A key serves as an index into setting_keys, so it must stay below setting_key_count;
			// the assertion ends the test at the first one that does not.
			ASSERT_LT(k, notification::setting_key_count);
			used.insert(k);
		}
	}
	// Keys 32, 33, 93 and 94 are shown in the settings but no message type uses them.
	EXPECT_EQ(used.size(), notification::setting_key_count - 4);
	// The collected keys all lie below the count and number four fewer than it, so the absence of
	// these four proves that every other key serves at least one role.
	for(uint8_t k : {32, 33, 93, 94})
		EXPECT_EQ(used.count(k), 0u) << notification::setting_keys[k];
	// These names pin the numbering: a key inserted or removed ahead of position 101 shifts the
	// names behind it and fails here.
	EXPECT_EQ(notification::setting_keys[0], "bmsg_revolt");
	EXPECT_EQ(notification::setting_keys[101], "bmsg_chat_message");
	auto const& sphere = notification::message_setting_roles[size_t(message_type::rem_sphere)];
	EXPECT_EQ(notification::setting_keys[sphere.source], "bmsg_rem_sphere_by_nation");
	EXPECT_EQ(notification::setting_keys[sphere.target], "bmsg_rem_sphere_on_nation");
	EXPECT_EQ(notification::setting_keys[sphere.third], "bmsg_removed_from_sphere");
	// A role may have no key: land combat carries no_setting for its source, while its target
	// still has a setting.
	auto const& combat = notification::message_setting_roles[size_t(message_type::land_combat_starts)];
	EXPECT_EQ(combat.source, notification::no_setting);
	EXPECT_EQ(notification::setting_keys[combat.target], "bmsg_land_combat_starts_on_nation");
}

// One row of the table: a record's type, its nations and the game mode, then the four flags judge
// should return. Nations 2 and 3 are neither the player nor marked interesting, so they fall under
// the settings for others.
struct judging_case {
	char const* name;
	message_type type;
	int32_t source; // -1: no nation; 0 is the local player, 1 is marked interesting
	int32_t target;
	int32_t third;
	bool multiplayer;
	bool log, popup, pause, sound;
};

TEST(Notifications, JudgingTable) {
	// With the default settings.
	judging_case const cases[] = {
		{"opinion raised by the player: ignored", message_type::increase_opinion, 0, 2, -1, false, false, false, false, false},
		{"opinion raised by others: ignored", message_type::increase_opinion, 2, 3, -1, false, false, false, false, false},
		{"war on the player pauses", message_type::war, 2, 0, -1, false, true, true, true, true},
		{"war on the player in multiplayer: no pause", message_type::war, 2, 0, -1, true, true, true, false, true},
		{"war declared by the player: logged with sound", message_type::war, 0, 2, -1, false, true, false, false, true},
		{"war between others: nothing", message_type::war, 2, 3, -1, false, false, false, false, false},
		{"war between an interesting nation and another: logged, no sound", message_type::war, 1, 3, -1, false, true, false,
			false, false},
		{"player removed from a sphere: judged by the third key", message_type::rem_sphere, 2, 3, 0, false, true, true, false,
			false},
		{"sphere removal between others, third nation 0: other settings", message_type::rem_sphere, 2, 3, -1, false, false, false,
			false, false},
		{"major event of another nation: popup", message_type::major_event, 2, -1, -1, false, true, true, false, false},
		{"mobilisation of another nation: popup without sound", message_type::mobilization_start, 3, -1, -1, false, true, true,
			false, false},
		{"bankruptcy of the player: popup, no sound (the type has none)", message_type::bankruptcy, 0, -1, -1, false, true, true,
			false, false},
	};
	world w;
	w.s.local_player_nation = nation(0);
	w.c.nation.is_interesting.set(nation(1), true);
	auto const id = [](int32_t i) { return i < 0 ? dcon::nation_id{} : nation(i); };
	for(auto const& k : cases) {
		// The rows share one world, so the mode is assigned for each of them; otherwise the
		// multiplayer row would leave host behind for the rows after it.
		w.s.network_mode = k.multiplayer ? sys::network_mode_type::host : sys::network_mode_type::single_player;
		auto const j = notification::judge(w.s, make(k.type, id(k.source), id(k.target), id(k.third)));
		EXPECT_EQ(j.log, k.log) << k.name;
		EXPECT_EQ(j.popup, k.popup) << k.name;
		EXPECT_EQ(j.pause, k.pause) << k.name;
		EXPECT_EQ(j.sound, k.sound) << k.name;
	}
}

TEST(Notifications, RolesOrTheirBytes) {
	world w;
	w.s.local_player_nation = nation(0);
	auto& u = w.s.user_settings;
	// With the defaults cleared in all three arrays, a bit in the result can only come from the
	// entries set below.
	u.self_message_settings.fill(0);
	u.interesting_message_settings.fill(0);
	u.other_message_settings.fill(0);
	namespace mh = sys::message_handling;
	u.other_message_settings[67] = mh::log;  // rem_sphere_by_nation
	u.self_message_settings[68] = mh::popup; // rem_sphere_on_nation
	u.other_message_settings[69] = mh::sound; // removed_from_sphere
	// Each role picks its array by its own nation: source 3 gives log through key 67, target 0 is
	// the player and gives popup through key 68, third 4 gives sound through key 69. The bytes are
	// or-ed, so no role overrides another.
	EXPECT_EQ(notification::settings_handling(w.s, make(message_type::rem_sphere, nation(3), nation(0), nation(4))),
		mh::log | mh::popup | mh::sound);
	// The target's key for another nation is 0 here.
	EXPECT_EQ(notification::settings_handling(w.s, make(message_type::rem_sphere, nation(3), nation(2), nation(4))), 9);
	message out_of_range = make(message_type::war, nation(3));
	// make takes a message_type, so the raw byte is overwritten afterwards; a type of 200 has to
	// yield no handling at all.
	out_of_range.type = 200;
	EXPECT_EQ(notification::settings_handling(w.s, out_of_range), 0);
}

TEST(Notifications, EventsOfThePlayersOwnNationOpenNoPopup) {
	world w;
	w.s.local_player_nation = nation(0);
	auto& u = w.s.user_settings;
	// Log, popup and pause are on in both arrays, so a flag missing below comes from the rule for
	// own events and not from a setting. Neither nation 0 nor nation 2 is marked interesting, so
	// that array can stay as it is.
	for(auto* settings : {&u.self_message_settings, &u.other_message_settings})
		settings->fill(0x0f);
	for(auto t : {message_type::province_event, message_type::national_event, message_type::major_event}) {
		auto const own = notification::judge(w.s, make(t, nation(0)));
		EXPECT_TRUE(own.log && !own.popup && !own.pause) << int(t);
		auto const other = notification::judge(w.s, make(t, nation(2)));
		EXPECT_TRUE(other.log && other.popup && other.pause) << int(t);
	}
	// Other types from the player's nation keep their popup.
	EXPECT_TRUE(notification::judge(w.s, make(message_type::decision, nation(0))).popup);
}

TEST(Notifications, AFullRingDropsTheNewRecordAndKeepsTheOldOnes) {
	world w;
	w.s.local_player_nation = nation(0);
	// The inclusive bound posts one record more than the ring holds.
	for(size_t i = 0; i <= sys::notification_capacity; ++i) {
		auto m = make(message_type::tech, nation(int32_t(i % 5)));
		m.third = dcon::nation_id(uint16_t(i)); // numbers the records
		notification::post(w.s, std::move(m));
	}
	EXPECT_EQ(w.s.notification_queue.read_available(), sys::notification_capacity);
	message m;
	ASSERT_TRUE(w.s.notification_queue.pop(m));
	EXPECT_EQ(m.third.value, 0);
	uint16_t last = 0;
	while(w.s.notification_queue.pop(m))
		last = m.third.value;
	// Records 0 to capacity - 1 survive, so the one lost is the last posted, not the oldest.
	EXPECT_EQ(last, uint16_t(sys::notification_capacity - 1));
}

TEST(Notifications, AGameWithoutLocalPlayerPostsNothing) {
	world w;
	notification::post(w.s, make(message_type::war, nation(1), nation(2)));
	EXPECT_EQ(w.s.notification_queue.read_available(), 0u);
	w.s.local_player_nation = nation(3);
	// With nation 3 playing, this is a war between others, which the default settings neither log
	// nor show. It is queued all the same: post does not filter by the settings.
	notification::post(w.s, make(message_type::war, nation(1), nation(2)));
	EXPECT_EQ(w.s.notification_queue.read_available(), 1u);
}

// The rules post through the overload that fills the record: every field lands in its place, the body
// is carried along, and the nations a type does not name stay null.
TEST(Notifications, ThePostOfTypeTitleBodyAndNationsFillsTheRecord) {
	world w;
	auto const body = [](sys::state&, text::layout_base&) { };
	notification::post(w.s, message_type::wargoal_added, "msg_wargoal_title", body, nation(1), nation(2), nation(3));
	// No local player is set yet, so this overload drops the record just as the other one does.
	EXPECT_EQ(w.s.notification_queue.read_available(), 0u);
	w.s.local_player_nation = nation(3);
	notification::post(w.s, message_type::wargoal_added, "msg_wargoal_title", body, nation(1), nation(2), nation(3));
	// An empty body and the two omitted nations show the defaults: target and third must come out
	// null.
	notification::post(w.s, message_type::bankruptcy, "msg_bankruptcy_title", {}, nation(4));
	message m;
	ASSERT_TRUE(w.s.notification_queue.pop(m));
	EXPECT_EQ(m.type, notification::type_byte(message_type::wargoal_added));
	EXPECT_STREQ(m.title, "msg_wargoal_title");
	EXPECT_EQ(m.source, nation(1));
	EXPECT_EQ(m.target, nation(2));
	EXPECT_EQ(m.third, nation(3));
	EXPECT_TRUE(m.body);
	ASSERT_TRUE(w.s.notification_queue.pop(m));
	EXPECT_EQ(m.type, notification::type_byte(message_type::bankruptcy));
	EXPECT_STREQ(m.title, "msg_bankruptcy_title");
	EXPECT_EQ(m.source, nation(4));
	EXPECT_FALSE(m.target);
	EXPECT_FALSE(m.third);
	// The failing pop proves that exactly two records were queued and that the post made without a
	// player left nothing behind.
	EXPECT_FALSE(w.s.notification_queue.pop(m));
}

} // namespace

} // namespace nations_notifications_test
