// A test tool that tells where two games part: the saved state checksummed property by property, so
// that two runs that should agree name the first day, kind and column that differ.
//
// Each property of the save selection (one record of the container's record stream: a kind's row
// count, a column, an array, a relationship's links) gets its own BLAKE2b-512 digest, and the state's
// saved members outside the container (the leading part of the save section) one more. The engine's
// own state checksum is untouched; this tool only reads the state.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "serialization/checksum.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/property_mask.hpp"
#include "serialization/sections.hpp"

namespace test_support {

// One digest per saved container property, in record stream order, plus the members' digest.
struct state_fingerprint {
	std::vector<uint16_t> bits;              // the record's bit in the stream table
	std::vector<sys::checksum_key> digests;  // the record's digest, same order
	sys::checksum_key members;               // the saved state members outside the container
};

// Where two fingerprints first differ.
struct state_difference {
	std::string kind;     // the container kind, or "state" for the members outside it
	std::string property; // the column (record) name
};

// Reuses its buffers from one call to the next.
class state_checksummer {
public:
	state_fingerprint take(sys::state& s) {
		state_fingerprint f;
		auto const& cat = dcon::container_catalogue();
		dcon::property_mask save;
		dcon::make_save_mask(save);
		for(uint32_t r = 0; r < cat.record_count; ++r) {
			auto const bit = cat.records[r].bit;
			if(!save.test(bit))
				continue;
			dcon::property_mask one;
			one.set(bit);
			buffer.resize(size_t(dcon::serialize_size(s.container, one)));
			uint8_t* cursor = buffer.data();
			dcon::serialize(s.container, cursor, one);
			f.bits.push_back(bit);
			f.digests.push_back(sys::blake2b_512(buffer.data(), buffer.size()));
		}
		auto const sizes = sys::sizeof_save_section(s);
		buffer.resize(size_t(sizes.total));
		sys::write_save_section(buffer.data(), s);
		f.members = sys::blake2b_512(buffer.data(), size_t(sizes.members));
		return f;
	}

private:
	std::vector<uint8_t> buffer;
};

// The name of the record of a stream bit: its kind and property.
inline state_difference name_of_bit(uint16_t bit) {
	auto const& cat = dcon::container_catalogue();
	for(uint32_t r = 0; r < cat.record_count; ++r) {
		auto const& rec = cat.records[r];
		if(rec.bit != bit)
			continue;
		std::string kind = rec.kind < cat.kind_count ? cat.kinds[rec.kind].name : "?";
		return state_difference{ kind, rec.property ? rec.property : "$size" };
	}
	return state_difference{ "?", "bit " + std::to_string(bit) };
}

// The first property (in stream order; the members last) whose digests differ; none when equal.
inline std::optional<state_difference> first_difference(state_fingerprint const& a, state_fingerprint const& b) {
	size_t const n = a.bits.size() < b.bits.size() ? a.bits.size() : b.bits.size();
	for(size_t i = 0; i < n; ++i) {
		if(a.bits[i] != b.bits[i])
			return name_of_bit(a.bits[i]);
		if(!(a.digests[i] == b.digests[i]))
			return name_of_bit(a.bits[i]);
	}
	if(a.bits.size() != b.bits.size())
		return name_of_bit(n < a.bits.size() ? a.bits[n] : b.bits[n]);
	if(!(a.members == b.members))
		return state_difference{ "state", "saved members" };
	return std::nullopt;
}

// A day-by-day record of one run, compared with another run's record.
struct run_record {
	std::vector<int32_t> days; // current_date of each fingerprint
	std::vector<state_fingerprint> prints;

	void add(sys::state& s, state_checksummer& c) {
		days.push_back(s.current_date.value);
		prints.push_back(c.take(s));
	}
};

// "" when both runs agree on every day they both recorded; otherwise the first differing day (its
// current_date value), kind and column, as a readable line.
inline std::string first_divergence(run_record const& a, run_record const& b) {
	size_t const n = a.prints.size() < b.prints.size() ? a.prints.size() : b.prints.size();
	for(size_t i = 0; i < n; ++i) {
		if(a.days[i] != b.days[i])
			return "day " + std::to_string(a.days[i]) + " against day " + std::to_string(b.days[i]);
		if(auto d = first_difference(a.prints[i], b.prints[i]))
			return "day " + std::to_string(a.days[i]) + ": " + d->kind + "." + d->property;
	}
	if(a.prints.size() != b.prints.size())
		return "the runs recorded " + std::to_string(a.prints.size()) + " and " + std::to_string(b.prints.size()) + " days";
	return {};
}

} // namespace test_support
