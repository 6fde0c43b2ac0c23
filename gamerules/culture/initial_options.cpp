// The political starting point of a new scenario: every nation on the first option of everything, and
// every pop's opinions from its pop type.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>

#include <emmintrin.h>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/population/demographics.hpp"
#include "platform/parallel.hpp"
#include "queries/demographics.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/eval/pop_groups.hpp"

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
// normalised before its issue options are evaluated. A block's pops of one type are weighed together:
// grouped, they are lanes of one look of the conditions, each value modifier walked once for them.
constexpr size_t pops_per_block = trigger::pop_group_conditions::max_lanes;

void init_block(sys::state& s, size_t first, size_t last, trigger::pop_group_conditions* grouped) {
	auto& c = s.container;
	size_t const n = last - first;
	std::array<pop_inputs, pops_per_block> in;
	std::array<float, pops_per_block> sum;
	std::array<int32_t, pops_per_block> rows;
	// The types of the block's pops that take part, in the order they first appear, with their lanes.
	uint32_t type_count = 0;
	std::array<dcon::pop_type_id, pops_per_block> types;
	std::array<uint64_t, pops_per_block> of_type;
	for(size_t j = 0; j < n; ++j) {
		auto const p = dcon::pop_id::from_index(int32_t(first + j));
		rows[j] = int32_t(first + j);
		auto& x = in[j];
		x.takes_part = c.pop.size[p] > 0.0f;
		if(!x.takes_part)
			continue;
		x.owner = c.province_ownership.nation[c.pop_location.province[p]];
		x.civilized = x.owner && c.nation.is_civilized.get(x.owner);
		x.type = c.pop.poptype[p];
		uint32_t t = type_count;
		while(t > 0 && types[t - 1] != x.type)
			--t;
		if(t == 0) {
			types[type_count] = x.type;
			of_type[type_count] = 0;
			t = ++type_count;
		}
		of_type[t - 1] |= uint64_t(1) << j;
	}
	// The lanes that take part, and those of them whose owner is civilised.
	uint64_t taking = 0;
	uint64_t civilized = 0;
	for(size_t j = 0; j < n; ++j) {
		taking |= uint64_t(in[j].takes_part) << j;
		civilized |= uint64_t(in[j].takes_part && in[j].civilized) << j;
	}
	if(grouped)
		grouped->look_at_lanes(rows.data(), nullptr, uint32_t(n));
	std::array<float, pops_per_block> value;
	// The shares of one group of keys: values, sums, then each pop's row scaled by 1 / its sum. A
	// key's rule is read once for the block's pops; a pop takes part where its type has a value
	// modifier for the key and the rule lets it (part_of(rule, lanes) gives those of the lanes it lets).
	auto group = [&](uint32_t keys, auto const& key_of, auto const& rule_of_key, auto const& modifier_of, auto const& part_of) {
		sum.fill(0.0f);
		for(uint32_t k = 0; k < keys; ++k) {
			float* const row = &c.pop.demographics.get(dcon::pop_id::from_index(int32_t(first)), key_of(k));
			auto const rule = rule_of_key(k);
			for(uint32_t t = 0; t < type_count; ++t) {
				auto const modifier = modifier_of(rule, types[t]);
				if(!modifier)
					continue;
				uint64_t const asked = part_of(rule, of_type[t]);
				if(!asked)
					continue;
				if(grouped) {
					// The block's shares written so far are asked again where a condition reads them.
					grouped->forget_support_answers();
					grouped->multiplicative_lanes(modifier, asked, value.data());
				} else {
					for(uint64_t l = asked; l; l &= l - 1) {
						uint32_t const j = uint32_t(std::countr_zero(l));
						value[j] = trigger::evaluate_multiplicative_modifier(s, modifier, rows[j], rows[j], -1);
					}
				}
				for(uint64_t l = asked; l; l &= l - 1) {
					uint32_t const j = uint32_t(std::countr_zero(l));
					row[j] = value[j];
					sum[j] += value[j];
				}
			}
		}
		// A pop whose shares are not rescaled keeps its row entries: each is chosen between the entry
		// and the entry times the pop's scale (0 where it keeps them), four pops at a time.
		std::array<float, pops_per_block> scale;
		std::array<uint32_t, pops_per_block> scaled;
		for(size_t j = 0; j < n; ++j) {
			bool const rescaled = in[j].takes_part && divides(sum[j]);
			scale[j] = rescaled ? 1.0f / sum[j] : 0.0f;
			scaled[j] = rescaled ? ~0u : 0u;
		}
		for(uint32_t k = 0; k < keys; ++k) {
			float* const row = &c.pop.demographics.get(dcon::pop_id::from_index(int32_t(first)), key_of(k));
			size_t j = 0;
			for(; j + 4 <= n; j += 4) {
				__m128 const was = _mm_loadu_ps(row + j);
				__m128 const chosen = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<__m128i const*>(scaled.data() + j)));
				__m128 const now = _mm_mul_ps(was, _mm_loadu_ps(scale.data() + j));
				_mm_storeu_ps(row + j, _mm_or_ps(_mm_and_ps(chosen, now), _mm_andnot_ps(chosen, was)));
			}
			for(; j < n; ++j) {
				uint32_t const was = std::bit_cast<uint32_t>(row[j]);
				uint32_t const now = std::bit_cast<uint32_t>(row[j] * scale[j]);
				row[j] = std::bit_cast<float>((now & scaled[j]) | (was & ~scaled[j]));
			}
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
		[&](ideology_rule const& r, dcon::pop_type_id type) {
			return r.enabled ? c.pop_type.ideology.get(type, r.ideology) : dcon::value_modifier_key{};
		},
		[&](ideology_rule const& r, uint64_t lanes) { return lanes & (r.civilized_only ? civilized : taking); });
	group(
		c.issue_option_size(),
		[&](uint32_t k) { return demographics::pop_key(s, dcon::issue_option_id::from_index(int32_t(k))); },
		[&](uint32_t k) { return rule_of(c, dcon::issue_option_id::from_index(int32_t(k))); },
		[&](option_rule const& r, dcon::pop_type_id type) { return c.pop_type.issues.get(type, r.option); },
		[&](option_rule const& r, uint64_t lanes) {
			// Beyond the owner's civilisation, only an issue that moves a step at a time asks each pop.
			if(!r.issue)
				return uint64_t(0);
			uint64_t const may = lanes & (r.party ? taking : civilized);
			if(!r.next_step_only)
				return may;
			uint64_t asked = 0;
			for(uint64_t l = may; l; l &= l - 1) {
				uint32_t const j = uint32_t(std::countr_zero(l));
				if(option_takes_part(c, r, in[j].owner, in[j].civilized))
					asked |= uint64_t(1) << j;
			}
			return asked;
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
// Grouped, a task's kept answers of owners, types, cultures and religions serve all its blocks.
void init_pop_ideology_and_issue_support(sys::state& s, demographics::pop_weighing how) {
	bool const grouped = how == demographics::pop_weighing::grouped;
	if(grouped)
		(void)trigger::pop_condition_plan_of(s); // made here, before the tasks share it
	parallel::for_each_block_range(0, s.container.pop_size(), pops_per_block, [&](size_t first, size_t last) {
		std::optional<trigger::pop_group_conditions> conditions;
		if(grouped)
			conditions.emplace(s);
		for(size_t b = first; b < last; b += pops_per_block)
			init_block(s, b, std::min(last, b + pops_per_block), conditions ? &*conditions : nullptr);
	});
}
void init_pop_ideology_and_issue_support(sys::state& s) {
	init_pop_ideology_and_issue_support(s, demographics::pop_weighing::grouped);
}

} // namespace culture
