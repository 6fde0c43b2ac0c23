// The political starting point of a new scenario: every nation on the first option of everything, and
// every pop's opinions from its pop type.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "platform/parallel.hpp"
#include "queries/demographics.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace culture {

void set_default_issue_and_reform_options(sys::state& s) {
	auto& c = s.container;
	dcon::size_arrays(s, {dcon::array_key::issue, dcon::array_key::reform});
	uint32_t const nations = c.nation_size();
	for(auto i : c.issue_range()) {
		auto const first = c.issue.options[i][0];
		for(uint32_t n = 0; n < nations; ++n)
			c.nation.issues.get(dcon::nation_id::from_index(int32_t(n)), i) = first;
	}
	for(auto r : c.reform_range()) {
		auto const first = c.reform.options[r][0];
		for(uint32_t n = 0; n < nations; ++n)
			c.nation.reforms.get(dcon::nation_id::from_index(int32_t(n)), r) = first;
	}
}

namespace {

// Only a finite, non-zero total rescales a group of shares: a NaN or infinite one would wipe them all.
bool divides(float total) noexcept {
	return std::isfinite(total) && total != 0.0f;
}

// What an option's rule reads of its issue, once for all the pops.
struct option_rule {
	dcon::issue_option_id option;
	dcon::issue_id issue;
	bool party = false;
	bool next_step_only = false;
};
option_rule rule_of(dcon::data_container const& c, dcon::issue_option_id o) {
	option_rule r;
	r.option = o;
	r.issue = c.issue_option.parent_issue[o];
	if(r.issue) {
		r.party = c.issue.issue_type[r.issue] == uint8_t(issue_category::party);
		r.next_step_only = c.issue.is_next_step_only.get(r.issue);
	}
	return r;
}

// An option takes part when the owner may hold it (a civilised owner, or a party issue) and, for an
// issue that moves one step at a time, when it is the owner's current option or next to it by id. An
// option of no issue takes no part.
bool option_takes_part(dcon::data_container const& c, option_rule const& r, dcon::nation_id owner, bool civilized) {
	if(!r.issue)
		return false;
	if(!civilized && !r.party)
		return false;
	if(!r.next_step_only)
		return true;
	auto const current = owner ? c.nation.issues.get(owner, r.issue) : dcon::issue_option_id{};
	int32_t const step = r.option.index() - current.index();
	return step >= -1 && step <= 1;
}

// What decides a pop's shares, read once per pop.
struct pop_inputs {
	dcon::pop_type_id type;
	dcon::nation_id owner;
	bool takes_part = false; // a positive size
	bool civilized = false;
};

// Each key's shares are one row of every pop: taking a block of pops key by key reads and writes each
// row along, where taking every key of one pop at a time strides across all the rows. Each pop still
// gets its values, sums and scaling in key order, as one pop at a time gives them, with its ideologies
// normalised before its issue options are evaluated.
constexpr size_t pops_per_block = 256;

void init_block(sys::state& s, size_t first, size_t last) {
	auto& c = s.container;
	size_t const n = last - first;
	std::array<pop_inputs, pops_per_block> in;
	std::array<float, pops_per_block> sum;
	for(size_t j = 0; j < n; ++j) {
		auto const p = dcon::pop_id::from_index(int32_t(first + j));
		auto& x = in[j];
		x.takes_part = c.pop.size[p] > 0.0f;
		if(!x.takes_part)
			continue;
		x.owner = c.province_ownership.nation[c.pop_location.province[p]];
		x.civilized = x.owner && c.nation.is_civilized.get(x.owner);
		x.type = c.pop.poptype[p];
	}
	// The shares of one group of keys: values, sums, then each pop's row scaled by 1 / its sum. A
	// key's rule is read once for the block's pops.
	auto group = [&](uint32_t keys, auto const& key_of, auto const& rule_of_key, auto const& modifier_of) {
		sum.fill(0.0f);
		for(uint32_t k = 0; k < keys; ++k) {
			float* const row = &c.pop.demographics.get(dcon::pop_id::from_index(int32_t(first)), key_of(k));
			auto const rule = rule_of_key(k);
			for(size_t j = 0; j < n; ++j) {
				if(!in[j].takes_part)
					continue;
				auto const modifier = modifier_of(rule, in[j]);
				if(!modifier)
					continue;
				int32_t const slot = int32_t(first + j);
				float const v = trigger::evaluate_multiplicative_modifier(s, modifier, slot, slot, -1);
				row[j] = v;
				sum[j] += v;
			}
		}
		std::array<float, pops_per_block> scale;
		for(size_t j = 0; j < n; ++j)
			scale[j] = in[j].takes_part && divides(sum[j]) ? 1.0f / sum[j] : 0.0f;
		for(uint32_t k = 0; k < keys; ++k) {
			float* const row = &c.pop.demographics.get(dcon::pop_id::from_index(int32_t(first)), key_of(k));
			for(size_t j = 0; j < n; ++j)
				if(in[j].takes_part && divides(sum[j]))
					row[j] *= scale[j];
		}
	};
	struct ideology_rule {
		dcon::ideology_id ideology;
		bool enabled;
		bool civilized_only;
	};
	group(
		c.ideology_size(), [&](uint32_t k) { return demographics::pop_key(s, dcon::ideology_id::from_index(int32_t(k))); },
		[&](uint32_t k) {
			auto const d = dcon::ideology_id::from_index(int32_t(k));
			return ideology_rule{ d, c.ideology.enabled.get(d), c.ideology.is_civilized_only.get(d) };
		},
		[&](ideology_rule const& r, pop_inputs const& x) {
			if(!r.enabled || (r.civilized_only && !x.civilized))
				return dcon::value_modifier_key{};
			return c.pop_type.ideology.get(x.type, r.ideology);
		});
	group(
		c.issue_option_size(),
		[&](uint32_t k) { return demographics::pop_key(s, dcon::issue_option_id::from_index(int32_t(k))); },
		[&](uint32_t k) { return rule_of(c, dcon::issue_option_id::from_index(int32_t(k))); },
		[&](option_rule const& r, pop_inputs const& x) {
			if(!option_takes_part(c, r, x.owner, x.civilized))
				return dcon::value_modifier_key{};
			return c.pop_type.issues.get(x.type, r.option);
		});
	for(size_t j = 0; j < n; ++j) {
		if(!in[j].takes_part)
			continue;
		auto const p = dcon::pop_id::from_index(int32_t(first + j));
		c.pop.ideology_support_changed.set_shared(p, true);
		c.pop.issue_support_changed.set_shared(p, true);
	}
}

} // namespace

// Each pop's shares are its own rows' entries and its own sums, so the blocks of pops run in
// parallel; the two change bits share bytes with the neighbouring blocks' pops and are set as shared.
void init_pop_ideology_and_issue_support(sys::state& s) {
	parallel::for_each_block_range(0, s.container.pop_size(), pops_per_block, [&](size_t first, size_t last) {
		for(size_t b = first; b < last; b += pops_per_block)
			init_block(s, b, std::min(last, b + pops_per_block));
	});
}

} // namespace culture
