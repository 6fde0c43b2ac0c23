// The war world with what requests need: a local player that takes notifications (nation 5, which
// owns nothing and takes part in nothing), request records, the notifications drained as types, and
// a heating-up liberation crisis on demand.
#pragma once
#include <cstdint>
#include <vector>

#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace requests_test {

using namespace war_test;
namespace dm = diplomatic_message;
using notification::message_type;

struct request_world : world {
	request_world() {
		state().local_player_nation = nation(5);
	}

	static dm::message request(dm::type t, int32_t from, int32_t to) {
		dm::message m;
		m.kind = t;
		if(from >= 0)
			m.from = nation(from);
		m.to = nation(to);
		return m;
	}
	void player(int32_t n) {
		con().nation.is_player_controlled.set(nation(n), true);
	}
	float relation(int32_t a, int32_t b) {
		auto const rel = con().find_diplomatic_relation(nation(a), nation(b));
		return rel ? con().diplomatic_relation.value[rel] : 0.0f;
	}
	bool allied(int32_t a, int32_t b) {
		auto const rel = con().find_diplomatic_relation(nation(a), nation(b));
		return rel && con().diplomatic_relation.are_allied.get(rel);
	}
	bool has_access(int32_t source, int32_t target) {
		auto const rel = con().find_unilateral_relationship(nation(target), nation(source));
		return rel && con().unilateral_relationship.military_access.get(rel);
	}
	size_t used_slots() {
		size_t n = 0;
		for(auto const& m : state().pending_diplomatic_messages)
			n += m.kind != dm::type::none ? 1 : 0;
		return n;
	}
	// The notifications posted since the last call, as (type, source, target) in posting order.
	struct note {
		message_type type;
		dcon::nation_id source;
		dcon::nation_id target;
		bool operator==(note const&) const = default;
	};
	std::vector<note> notes() {
		std::vector<note> out;
		notification::message m;
		while(state().notification_queue.pop(m))
			out.push_back(note{message_type(m.type), m.source, m.target});
		return out;
	}

	// A liberation crisis over nation 1's state C, heating up: nation 0 leads the attackers, nation 1
	// the defenders, nation 2 has declared interest, nation 4 backs the defenders; identity 3 is to be
	// liberated.
	void heating_crisis() {
		auto& cr = state().crisis_state;
		cr.type = 2;
		cr.phase = 3;
		cr.primary_attacker = nation(0);
		cr.primary_defender = nation(1);
		cr.liberation_tag = dcon::national_identity_id::from_index(3);
		for(auto s : con().state_ownership_of_nation(nation(1)))
			if(con().state_instance.definition[s] == definition(2))
				cr.state = s;
		cr.participants.assign(8, sys::crisis_participant{});
		cr.participants[0] = participant(0, true, false);
		cr.participants[1] = participant(1, false, false);
		cr.participants[2] = participant(2, false, true);
		cr.participants[3] = participant(4, false, false);
		state().military_definitions.crisis_liberate = conquest;
	}
	static sys::crisis_participant participant(int32_t n, bool attacker, bool interested) {
		sys::crisis_participant p;
		p.id = nation(n);
		p.supports_attacker = attacker ? 1 : 0;
		p.merely_interested = interested ? 1 : 0;
		return p;
	}
};

} // namespace requests_test
