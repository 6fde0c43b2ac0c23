// The digest's war ledger: every war begun or ended, seen by what the state holds after each day and
// by the peace watcher at the moment an offer is accepted. It changes nothing in the game.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "core/state.hpp"

namespace digest {

struct war_peace {
	int day = 0;
	std::string from;     // the sender's tag
	std::string to;       // the receiver's tag
	bool concession = false;
	bool ends_war = false; // between the war leaders (or a status quo); else a separate peace
	std::vector<std::string> enforced;
};

struct war_record {
	// The war while it lasts: its row, start and original target (a row freed and taken by a new war
	// the same day differs in its target).
	dcon::war_id war;
	sys::date start;
	dcon::nation_id target;
	int begun_day = 0;
	int ended_day = 0; // 0 while the war lasts
	bool great = false;
	bool crisis = false;
	// Tags in the order first seen; a '*' after a tag marks a great power at that time.
	std::vector<std::string> attackers;
	std::vector<std::string> defenders;
	std::vector<std::string> goals; // every goal seen attached to the war
	std::vector<war_peace> peaces;  // accepted offers, in order
};

class war_log {
public:
	// Watches accepted peace offers from now until destroyed.
	war_log();
	~war_log();
	war_log(war_log const&) = delete;
	war_log& operator=(war_log const&) = delete;

	// Before a day runs: the day number that what happens in it is logged under.
	void begin_day(int day) {
		current_day = day;
	}
	// After a day has run (and its commands): records new wars, new participants and goals, and the
	// wars that are gone.
	void end_day(sys::state const& s);
	void print(int day, std::FILE* out) const;

	std::vector<war_record> const& records() const {
		return wars;
	}

private:
	static bool is_live(sys::state const& s, war_record const& r);
	static void on_peace(sys::state const& s, dcon::peace_offer_id offer, void* self);
	war_record& live_record(sys::state const& s, dcon::war_id w);
	void update(sys::state const& s, war_record& r);

	std::vector<war_record> wars;
	int current_day = 0;
};

// One goal as the ledger writes it: "adder>target cb" with ":state", "#tag" or "+secondary" where set.
[[nodiscard]] std::string goal_text(sys::state const& s, dcon::nation_id adder, dcon::nation_id target,
	dcon::cb_type_id cb, dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary);

} // namespace digest
