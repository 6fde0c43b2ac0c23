// Fuzz target: the container's record stream reader, under the scenario and save section rules.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/data_container.hpp"
#include "serialization/container_stream.hpp"
#include "tests/serialization/stream_fixture.hpp"

namespace {

// One populated container, kept across inputs: whatever earlier inputs left in it, a read must
// stay safe and the container must stay writable.
dcon::data_container& world() {
	static auto dc = [] {
		auto c = std::make_unique<dcon::data_container>();
		stream_test::populate(*c, 1, 12);
		return c;
	}();
	return *dc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	if(size < 1)
		return 0;
	auto& dc = world();
	dcon::property_mask accept;
	bool const save = (data[0] & 1) != 0;
	if(save)
		dcon::make_save_mask(accept);
	else
		dcon::make_scenario_mask(accept);
	auto options = stream_test::section_options(dc, accept, save);
	dcon::property_mask read;
	uint8_t const* cursor = data + 1;
	(void)dcon::deserialize(dc, cursor, data + size, read, options); // refusals are expected here
	auto again = stream_test::write_stream(dc, accept);
	if(again.size() != dcon::serialize_size(dc, accept))
		__builtin_trap();
	return 0;
}
