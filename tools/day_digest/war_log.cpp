// The digest's war ledger (war_log.hpp).
#include "tools/day_digest/war_log.hpp"

#include <algorithm>
#include <string_view>

#include "core/definitions/cb_flags.hpp"
#include "gamerules/military/wars.hpp"
#include "tools/day_digest/tags.hpp"

namespace digest {

namespace {

std::string identity_tag(sys::state const& s, dcon::national_identity_id id) {
	return id ? nations::identifying_int_to_tag(s.container.national_identity.identifying_int[id]) : std::string("?");
}

// Keeps the order of first sight. `update` meets the same goals again every day, and without this
// check each would be listed once a day.
void add_unique(std::vector<std::string>& list, std::string text) {
	if(std::find(list.begin(), list.end(), text) == list.end())
		list.push_back(std::move(text));
}

// A participant is the same nation whether or not it was a great power when seen: compare without
// the mark.
void add_participant(std::vector<std::string>& list, std::string tag, bool great_power) {
	// The mark of the first sighting stays: "AAA*" is not added again as "AAA" once the rank is
	// lost, nor is "AAA" changed when it is gained.
	for(auto const& t : list)
		if(t == tag || t == tag + "*")
			return;
	list.push_back(great_power ? tag + "*" : tag);
}

std::string joined(std::vector<std::string> const& list, char const* separator) {
	std::string out;
	for(auto const& t : list) {
		if(!out.empty())
			out += separator;
		out += t;
	}
	// An empty list prints as "-", so a column of the ledger line is never blank.
	return out.empty() ? std::string("-") : out;
}

} // namespace

// The text also serves as the goal's identity in `add_unique`: two goals of a war that agree in
// all these parts are listed once.
std::string goal_text(sys::state const& s, dcon::nation_id adder, dcon::nation_id target, dcon::cb_type_id cb,
	dcon::state_definition_id state, dcon::national_identity_id tag, dcon::nation_id secondary) {
	std::string out = tag_of(s, adder) + ">" + tag_of(s, target) + " ";
	auto const name = cb ? s.to_string_view(s.container.cb_type.name[cb]) : std::string_view{};
	out += name.empty() ? std::string_view("?") : name;
	if(state)
		out += ":" + std::string(s.to_string_view(s.container.state_definition.name[state]));
	if(tag)
		out += "#" + identity_tag(s, tag);
	if(secondary)
		out += "+" + tag_of(s, secondary);
	return out;
}

war_log::war_log() {
	// The watcher holds a bare pointer to this log, so the log must stay at its address while it
	// lives.
	military::set_peace_watcher(&war_log::on_peace, this);
}

war_log::~war_log() {
	// Without this, a peace accepted later would call `on_peace` with a pointer to a destroyed
	// log.
	military::set_peace_watcher(nullptr, nullptr);
}

// Tells a record's war from a later one in the same row. If the war in row 4 ends and another
// takes the row a day later, the start dates differ and the old record is no longer live. Validity
// is tested first, before the row's fields are read.
bool war_log::is_live(sys::state const& s, war_record const& r) {
	auto const& c = s.container;
	return c.war_is_valid(r.war) && c.war.start_date[r.war] == r.start && c.war.original_target[r.war] == r.target;
}

// Finds the open record of a war or begins one under the current day. The reference points into
// `wars`, and a later call may add a record and move them all, so use it before calling again.
war_record& war_log::live_record(sys::state const& s, dcon::war_id w) {
	for(auto& r : wars)
		if(r.ended_day == 0 && r.war == w && is_live(s, r))
			return r;
	war_record r;
	r.war = w;
	r.start = s.container.war.start_date[w];
	r.target = s.container.war.original_target[w];
	r.begun_day = current_day;
	wars.push_back(std::move(r));
	return wars.back();
}

// Only ever adds: flags stay set, and nations or goals that have left the war remain in its
// record. The war's row must still be valid.
void war_log::update(sys::state const& s, war_record& r) {
	auto const& c = s.container;
	r.great = r.great || c.war.is_great.get(r.war);
	r.crisis = r.crisis || c.war.is_crisis_war.get(r.war);
	for(auto p : c.war_participant_of_war(r.war)) {
		auto const n = c.war_participant.nation[p];
		add_participant(c.war_participant.is_attacker.get(p) ? r.attackers : r.defenders, tag_of(s, n),
			c.nation.is_great_power.get(n));
	}
	for(auto attached : c.wargoals_attached_of_war(r.war)) {
		auto const g = dcon::wargoal_id(attached.value);
		add_unique(r.goals, goal_text(s, c.wargoal.added_by[g], c.wargoal.target_nation[g], c.wargoal.type[g],
			c.wargoal.associated_state[g], c.wargoal.associated_tag[g], c.wargoal.secondary_nation[g]));
	}
}

void war_log::on_peace(sys::state const& s, dcon::peace_offer_id offer, void* self) {
	auto& log = *static_cast<war_log*>(self);
	auto const& c = s.container;
	auto const w = c.war_settlement.war[offer];
	if(!w || !c.war_is_valid(w))
		return; // a crisis settlement: no war
	auto& r = log.live_record(s, w);
	// Brought up to date while the war still exists, because a war that this peace closes is gone
	// by `end_day`. A war begun and settled within one day gets its record this way.
	log.update(s, r);
	war_peace p;
	p.day = log.current_day;
	auto const from = c.pending_peace_offer.nation[offer];
	auto const to = c.peace_offer.target[offer];
	p.from = tag_of(s, from);
	p.to = tag_of(s, to);
	p.concession = c.peace_offer.is_concession.get(offer);
	auto const pa = c.war.primary_attacker[w];
	auto const pd = c.war.primary_defender[w];
	bool status_quo = false;
	for(auto item : c.peace_offer_item_of_peace_offer(offer)) {
		auto const g = dcon::wargoal_id(item.value);
		status_quo = status_quo || (c.cb_type.type_bits[c.wargoal.type[g]] & military::cb_flag::po_status_quo) != 0;
		p.enforced.push_back(goal_text(s, c.wargoal.added_by[g], c.wargoal.target_nation[g], c.wargoal.type[g],
			c.wargoal.associated_state[g], c.wargoal.associated_tag[g], c.wargoal.secondary_nation[g]));
	}
	// With leaders AAA and BBB, an offer between those two in either direction ends the war, while
	// one from an ally CCC to BBB is a separate peace. A single status quo item ends it whoever
	// made the offer.
	p.ends_war = (from == pa && to == pd) || (from == pd && to == pa) || status_quo;
	r.peaces.push_back(std::move(p));
}

// Stamps with `current_day`, so `begin_day` must have set it. An `ended_day` of 0 means the war
// lasts; in the opening call for day 0 the list is still empty, so no war can be closed with that
// number.
void war_log::end_day(sys::state const& s) {
	auto const& c = s.container;
	for(auto& r : wars)
		if(r.ended_day == 0 && !is_live(s, r))
			r.ended_day = current_day;
	for(uint32_t i = 0; i < c.war_size(); ++i) {
		auto const w = dcon::war_id::from_index(int32_t(i));
		if(c.war_is_valid(w))
			update(s, live_record(s, w));
	}
}

// Shows the wars as they stood on `day`: one begun on day 3 and ended on day 9 counts as begun but
// not ended for day 5. Flags, sides and goals carry no day, so they show everything seen up to the
// call.
void war_log::print(int day, std::FILE* out) const {
	int begun = 0;
	int ended = 0;
	int by_peace = 0;
	int enforcing = 0;
	for(auto const& r : wars) {
		if(r.begun_day > day)
			continue;
		++begun;
		if(r.ended_day == 0 || r.ended_day > day)
			continue;
		++ended;
		auto const last = std::find_if(r.peaces.rbegin(), r.peaces.rend(), [](war_peace const& p) { return p.ends_war; });
		// A peace is taken as the end only if it falls on the day the war was found gone.
		if(last != r.peaces.rend() && last->day == r.ended_day) {
			++by_peace;
			if(!last->enforced.empty())
				++enforcing;
		}
	}
	std::fprintf(out, "wars %d: %d begun, %d ended, %d by a peace, %d of them enforcing a goal (* great power)\n", day,
		begun, ended, by_peace, enforcing);
	for(auto const& r : wars) {
		if(r.begun_day > day)
			continue;
		bool const over = r.ended_day != 0 && r.ended_day <= day;
		std::fprintf(out, "  day %d-%s%s%s attackers %s defenders %s goals %s\n", r.begun_day,
			over ? std::to_string(r.ended_day).c_str() : "", r.great ? " great" : "", r.crisis ? " crisis" : "",
			joined(r.attackers, ",").c_str(), joined(r.defenders, ",").c_str(), joined(r.goals, "; ").c_str());
		for(auto const& p : r.peaces) {
			if(p.day > day)
				continue;
			std::fprintf(out, "    day %d %s: %s %s %s, enforced %s\n", p.day, p.ends_war ? "peace" : "separate peace",
				p.from.c_str(), p.concession ? "concedes to" : "demands of", p.to.c_str(), joined(p.enforced, "; ").c_str());
		}
		if(over) {
			auto const last =
				std::find_if(r.peaces.rbegin(), r.peaces.rend(), [](war_peace const& p) { return p.ends_war; });
			// The same test as in the count above, so 5 ended and 3 by a peace give exactly 2 of
			// these lines.
			if(last == r.peaces.rend() || last->day != r.ended_day)
				std::fprintf(out, "    day %d ended without a peace (a side lost its leader or its land)\n", r.ended_day);
		}
	}
}

} // namespace digest
