// Compressed sections, checksums, file names and the checked parsing of scenario and save files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <zstd.h>

#include "serialization/checksum.hpp"
#include "serialization/compressed_section.hpp"
#include "serialization/file_headers.hpp"
#include "platform/user_folders.hpp"
#include "serialization/file_names.hpp"
#include "platform/file_system.hpp"

namespace file_format_test {

namespace {

// Fills a buffer that compresses well but isn't uniform: one position in seven holds the low byte
// of its index, the rest hold the low byte of the seed. With seed 3, index 6 gives 6 * 31 + 3 =
// 189 = 27 * 7, so v[6] is 6 while v[0] to v[5] are 3. The same arguments give the same bytes on
// each run.
std::vector<uint8_t> pattern(size_t n, uint32_t seed) {
	std::vector<uint8_t> v(n);
	for(size_t i = 0; i < n; ++i)
		v[i] = uint8_t((i * 31 + seed) % 7 == 0 ? i : seed);
	return v;
}

// Writes the high half of each byte first, so the text can be compared with a digest in its usual
// printed form.
std::string to_hex(sys::checksum_key const& k) {
	static char const d[] = "0123456789abcdef";
	std::string s;
	for(auto b : k.data) {
		s += d[b >> 4];
		s += d[b & 15];
	}
	return s;
}

// Overwrites four bytes in place, in the machine's own byte order. It neither grows the vector nor
// checks the range, so at + 4 must not exceed v.size().
void put_u32(std::vector<uint8_t>& v, size_t at, uint32_t x) { std::memcpy(v.data() + at, &x, 4); }

TEST(checksum, is_plain_unkeyed_blake2b_512) {
	EXPECT_EQ(to_hex(sys::blake2b_512("abc", 3)),
		"ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
		"7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923");
}

TEST(compressed_section, round_trips_and_refuses_bad_sizes) {
	auto raw = pattern(100000, 3);
	std::vector<uint8_t> buf(size_t(sys::compressed_section_bound(raw.size())));
	auto end = sys::write_compressed_section(buf.data(), raw.data(), raw.size());
	ASSERT_NE(end, nullptr);
	buf.resize(size_t(end - buf.data()));
	// The compressed size in the first four bytes counts the frame alone, so the whole section is
	// that count plus 8 bytes for the two size fields.
	uint32_t c = 0;
	std::memcpy(&c, buf.data(), 4);
	EXPECT_EQ(c + 8u, buf.size());

	{
		sys::byte_reader in(buf.data(), buf.data() + buf.size());
		std::vector<uint8_t> out;
		ASSERT_TRUE(sys::read_compressed_section(in, out));
		EXPECT_EQ(out, raw);
		EXPECT_TRUE(in.at_end());
	}
	// One edit to a good section: the 32-bit word written at byte offset `at`, and the size cap
	// passed to the reader. Offset 0 is the compressed size, 4 the raw size and 8 the start of the
	// frame.
	struct case_t {
		char const* what;
		size_t at;
		uint32_t value;
		uint32_t cap;
	};
	// Each row gets one thing wrong and keeps the rest valid, so a refusal can be traced to one
	// check. The cap row writes back the true raw size and lowers only the cap, to one byte less
	// than the section needs.
	case_t const cases[] = {
		{ "compressed size past the end", 0, c + 1, sys::max_section_raw_size },
		{ "raw size smaller than the frame's", 4, uint32_t(raw.size() - 1), sys::max_section_raw_size },
		{ "raw size larger than the frame's", 4, uint32_t(raw.size() + 1), sys::max_section_raw_size },
		{ "raw size above the cap", 4, uint32_t(raw.size()), uint32_t(raw.size() - 1) },
		{ "broken frame magic", 8, 0, sys::max_section_raw_size },
	};
	for(auto const& t : cases) {
		// A fresh copy for each row keeps one row's edit from reaching the next.
		auto bad = buf;
		put_u32(bad, t.at, t.value);
		sys::byte_reader in(bad.data(), bad.data() + bad.size());
		std::vector<uint8_t> out;
		EXPECT_FALSE(sys::read_compressed_section(in, out, t.cap)) << t.what;
		EXPECT_TRUE(in.failed) << t.what;
	}
	// Covers the empty input, cuts inside the two size fields and cuts inside the frame. The full
	// length is left out because cut stays below buf.size().
	for(size_t cut = 0; cut < buf.size(); cut += 97) {
		sys::byte_reader in(buf.data(), buf.data() + cut);
		std::vector<uint8_t> out;
		EXPECT_FALSE(sys::read_compressed_section(in, out)) << cut;
	}
}

TEST(compressed_section, frames_carry_a_content_checksum_and_older_frames_still_read) {
	auto raw = pattern(20000, 5);
	std::vector<uint8_t> buf(size_t(sys::compressed_section_bound(raw.size())));
	auto end = sys::write_compressed_section(buf.data(), raw.data(), raw.size());
	ASSERT_NE(end, nullptr);
	// The frame header descriptor follows the 4-byte magic; bit 2 is the content checksum flag.
	EXPECT_NE(buf[8 + 4] & 0x04, 0);
	// The frame states its own content size as well as the section header doing so, and the two
	// have to agree.
	EXPECT_EQ(ZSTD_getFrameContentSize(buf.data() + 8, size_t(end - buf.data()) - 8), raw.size());

	// A frame written without a checksum, as files written before it had one.
	std::vector<uint8_t> old(8 + ZSTD_compressBound(raw.size()));
	// The one-call ZSTD_compress adds no content checksum, which is what this case needs. Level 0
	// selects the library's default level.
	auto c = ZSTD_compress(old.data() + 8, old.size() - 8, raw.data(), raw.size(), 0);
	ASSERT_FALSE(ZSTD_isError(c));
	// The size fields can only be filled in after compressing, since the first one is the length
	// ZSTD_compress returned.
	put_u32(old, 0, uint32_t(c));
	put_u32(old, 4, uint32_t(raw.size()));
	old.resize(8 + c);
	sys::byte_reader in(old.data(), old.data() + old.size());
	std::vector<uint8_t> out;
	ASSERT_TRUE(sys::read_compressed_section(in, out));
	EXPECT_EQ(out, raw);
}

// A frame whose header states `stated` content bytes (a 4-byte content size, one segment) and
// whose one raw block holds only "abc": what a hostile file sends to make the reader allocate.
std::vector<uint8_t> lying_frame(uint32_t stated) {
	std::vector<uint8_t> f = { 0x28, 0xB5, 0x2F, 0xFD, 0xA0, 0, 0, 0, 0, 0x19, 0, 0, 'a', 'b', 'c' };
	// The content size starts at offset 5, after the 4-byte magic and the descriptor byte. A
	// one-segment frame has no window byte in between.
	std::memcpy(f.data() + 5, &stated, 4);
	return f;
}

// A section [c][r][frame] around a frame.
std::vector<uint8_t> section_of(std::vector<uint8_t> const& frame, uint32_t raw) {
	// The raw size is taken as given and not compared with the frame, so callers can build
	// sections whose two statements agree with each other but not with the blocks.
	std::vector<uint8_t> out(8);
	put_u32(out, 0, uint32_t(frame.size()));
	put_u32(out, 4, raw);
	out.insert(out.end(), frame.begin(), frame.end());
	return out;
}

// The value is a high-water mark that doesn't fall when memory is freed, so a large buffer that
// was allocated, touched and released between two calls still shows in the difference. Linux
// reports it in KiB.
long peak_rss_kib() {
	rusage u{};
	getrusage(RUSAGE_SELF, &u);
	return u.ru_maxrss;
}

// The frame's own blocks bound what it can produce: a 15-byte file cannot make the reader
// allocate (and zero) the 2 GB its header states.
TEST(compressed_section, a_stated_size_beyond_what_the_blocks_produce_is_refused_before_allocating) {
	uint32_t const huge = 0x7FFE'0000u;
	auto const frame = lying_frame(huge);
	// Shows that the library itself believes the stated size, so comparing the section's raw size
	// with the frame header would not refuse this file. Only walking the blocks gives the 3
	// expected next.
	ASSERT_EQ(ZSTD_getFrameContentSize(frame.data(), frame.size()), huge);
	EXPECT_EQ(sys::frame_output_bound(frame.data(), frame.size()), 3u);

	long const before = peak_rss_kib();
	auto const bytes = section_of(frame, huge);
	sys::byte_reader in(bytes.data(), bytes.data() + bytes.size());
	std::vector<uint8_t> out;
	EXPECT_FALSE(sys::read_compressed_section(in, out));
	EXPECT_TRUE(in.failed);
	// Capacity shows what the vector still holds, while the peak below also catches a buffer that
	// was filled and then freed. The limit of 256 * 1024 KiB is 256 MiB, far under the nearly 2
	// GiB stated.
	EXPECT_LT(out.capacity(), size_t(1) << 20);
	EXPECT_LT(peak_rss_kib() - before, 256 * 1024) << "the refused section was allocated";

	// The same frame stating what it holds is read (and fails only on its content).
	auto const honest = lying_frame(3);
	// The blocks are the same as before and the bound is again 3, so the stated size alone decides
	// between refusal and success.
	EXPECT_EQ(sys::frame_output_bound(honest.data(), honest.size()), 3u);
	auto const small = section_of(honest, 3);
	sys::byte_reader in3(small.data(), small.data() + small.size());
	ASSERT_TRUE(sys::read_compressed_section(in3, out));
	EXPECT_EQ(std::string(out.begin(), out.end()), "abc");
}

// A buffer kept from an earlier read that already holds the section (exactly or with room to
// spare) is decompressed into directly; one too small grows as a fresh one does. Either way the
// same bytes come out, the check runs at growing sizes below the whole, a check refusing stops the
// read, and damaged or cut frames are refused with the buffer freed.
TEST(compressed_section, a_held_buffer_reads_refuses_and_checks_as_a_growing_one) {
	// Five million bytes lie above 4 MiB (4,194,304), which gives the growing read several steps
	// at which to call the check.
	auto const raw = pattern(5'000'000, 7);
	std::vector<uint8_t> buf(size_t(sys::compressed_section_bound(raw.size())));
	auto const end = sys::write_compressed_section(buf.data(), raw.data(), raw.size());
	ASSERT_NE(end, nullptr);
	buf.resize(size_t(end - buf.data()));

	// Records the byte count passed to each check call and says which call refuses. The default
	// for refuse_at is the largest size_t, a count the calls never reach.
	struct calls_t {
		std::vector<size_t> produced;
		size_t refuse_at = ~size_t(0);
	};
	// The lambda inside captures nothing and so converts to a plain function pointer, with the
	// record travelling through the user pointer. The returned check points at `calls`, which must
	// outlive it.
	auto const check_of = [](calls_t& calls) {
		return sys::section_check{ [](void* user, uint8_t const*, size_t produced, uint64_t) {
			auto& k = *static_cast<calls_t*>(user);
			k.produced.push_back(produced);
			// The current call is already counted here. With refuse_at = 2 the first call gives 1
			// < 2 and goes on, the second gives 2 < 2 and stops the read.
			return k.produced.size() < k.refuse_at;
		}, &calls };
	};
	auto damaged = [&](size_t at) {
		auto d = buf;
		// XOR with a non-zero value is sure to change the byte, whatever it held before.
		d[at] ^= 0x5A;
		return d;
	};
	auto cut = buf;
	cut.resize(cut.size() - 9);
	// The compressed size is rewritten to match the shortened frame. Otherwise the reader would
	// refuse the section for running past its end and the cut frame itself would go untested.
	uint32_t const cut_c = uint32_t(cut.size() - 8);
	std::memcpy(cut.data(), &cut_c, 4);

	// Frames whose headers state a window of 256 MiB (not one segment): one of three raw bytes,
	// read in one pass, and one of nine run-length blocks of 128 KiB, more than the first room.
	std::vector<uint8_t> const narrow_content = { 0x28, 0xB5, 0x2F, 0xFD, 0x80, 0x90, 3, 0, 0, 0, 0x19, 0, 0, 'a', 'b', 'c' };
	// Nine blocks of 131,072 bytes make 1,179,648, just over 1 MiB (1,048,576), so the output
	// can't fit in a first room of that size.
	uint32_t const wide_size = 9u << 17;
	std::vector<uint8_t> wide_frame = { 0x28, 0xB5, 0x2F, 0xFD, 0x80, 0x90, 0, 0, 0, 0 };
	// The offset is 6 here, not 5 as in lying_frame, because a frame that isn't one segment has a
	// window byte after its descriptor.
	std::memcpy(wide_frame.data() + 6, &wide_size, 4);
	for(int b = 0; b < 9; ++b) {
		// A block header packs the size above bit 3, the type in bits 1 and 2 and the last-block
		// flag in bit 0. Here that gives 0x100002, or 0x100003 for the ninth block, stored low
		// byte first as 02 00 10 or 03 00 10.
		uint32_t const block = (1u << 17) << 3 | 1u << 1 | (b == 8 ? 1u : 0u); // run-length, 128 KiB
		// A run-length block carries a single byte to repeat, so four bytes in the file stand for
		// 128 KiB of output.
		wide_frame.insert(wide_frame.end(), { uint8_t(block), uint8_t(block >> 8), uint8_t(block >> 16), 'z' });
	}
	auto const wide_window = section_of(wide_frame, wide_size);
	auto const narrow_window = section_of(narrow_content, 3);

	// The four sizes are no buffer at all, one byte too few, an exact fit and room to spare. The
	// second one is nearly large enough but still has to take the growing path.
	for(size_t held : { size_t(0), raw.size() - 1, raw.size(), raw.size() + 1000 }) {
		SCOPED_TRACE(testing::Message() << "held " << held);
		{
			// The filler makes stale bytes visible: if the read left old content or the old length
			// in place, the comparison with raw would fail.
			std::vector<uint8_t> out(held, 0xEE);
			calls_t calls;
			auto const check = check_of(calls);
			sys::byte_reader in(buf.data(), buf.data() + buf.size());
			ASSERT_TRUE(sys::read_compressed_section(in, out, sys::max_section_raw_size, &check));
			EXPECT_TRUE(out == raw);
			EXPECT_TRUE(in.at_end());
			ASSERT_GE(calls.produced.size(), 3u); // past 1, 2 and 4 MiB
			// The first check waits for at least one chunk of output. Later ones must each see
			// more than the one before, and the last still sees less than the whole.
			EXPECT_GE(calls.produced[0], sys::section_chunk_bytes);
			for(size_t i = 1; i < calls.produced.size(); ++i)
				EXPECT_GT(calls.produced[i], calls.produced[i - 1]);
			EXPECT_LT(calls.produced.back(), raw.size());
		}
		{
			// The check refuses on its second call, and exactly two recorded calls prove that the
			// read stopped there instead of carrying on and failing at the end.
			std::vector<uint8_t> out(held);
			calls_t calls;
			calls.refuse_at = 2;
			auto const check = check_of(calls);
			sys::byte_reader in(buf.data(), buf.data() + buf.size());
			EXPECT_FALSE(sys::read_compressed_section(in, out, sys::max_section_raw_size, &check));
			EXPECT_EQ(calls.produced.size(), 2u);
			EXPECT_TRUE(in.failed);
			// Zero capacity means the memory was given back; a vector that was merely cleared
			// would keep it.
			EXPECT_EQ(out.capacity(), 0u);
		}
		struct case_t {
			char const* what;
			std::vector<uint8_t> bytes;
		};
		// The wide-window row must fail for each held size, including those of 5,000,000 bytes and
		// more, where its 1,179,648 bytes would fit directly. A held buffer must not let through a
		// frame that a fresh one refuses.
		case_t const bad[] = {
			{ "a byte of the blocks changed", damaged(buf.size() / 2) },
			{ "the content checksum changed", damaged(buf.size() - 1) },
			{ "the frame cut short", cut },
			{ "a window above the decompressor's limit past the first room", wide_window },
		};
		{
			// This frame states the same wide window as the refused one but holds three bytes. It
			// is accepted for each held size, so a wide window alone is no ground for refusal.
			std::vector<uint8_t> out(held);
			sys::byte_reader in(narrow_window.data(), narrow_window.data() + narrow_window.size());
			ASSERT_TRUE(sys::read_compressed_section(in, out)) << "a wide window read in one pass";
			EXPECT_EQ(std::string(out.begin(), out.end()), "abc");
		}
		for(auto const& b : bad) {
			std::vector<uint8_t> out(held);
			sys::byte_reader in(b.bytes.data(), b.bytes.data() + b.bytes.size());
			EXPECT_FALSE(sys::read_compressed_section(in, out)) << b.what;
			EXPECT_TRUE(in.failed) << b.what;
			EXPECT_EQ(out.capacity(), 0u) << b.what;
		}
	}
}

// The bound holds for every frame the library writes (raw, run-length and compressed blocks,
// with and without a content checksum), and anything but one whole frame has no bound.
TEST(compressed_section, the_block_bound_holds_for_real_frames) {
	// A fixed-seed generator whose 32-bit product wraps around by design. Its top byte gives data
	// that hardly compresses, yet is the same on each run.
	std::vector<uint8_t> random(300000);
	uint32_t x = 7;
	for(auto& b : random) {
		x = x * 1664525u + 1013904223u;
		b = uint8_t(x >> 24);
	}
	// Covers empty content, a single byte, one long run, patterned data and noise, to draw
	// different block types from the library.
	std::vector<std::vector<uint8_t>> const contents = { {}, std::vector<uint8_t>(1, 9), std::vector<uint8_t>(5'000'000, 0),
		pattern(700000, 4), random };
	for(auto const& raw : contents) {
		for(int level : { 1, 19 }) {
			std::vector<uint8_t> frame(ZSTD_compressBound(raw.size()));
			auto const c = ZSTD_compress(frame.data(), frame.size(), raw.data(), raw.size(), level);
			ASSERT_FALSE(ZSTD_isError(c));
			frame.resize(c);
			uint64_t const bound = sys::frame_output_bound(frame.data(), frame.size());
			EXPECT_GE(bound, raw.size()) << raw.size() << " bytes at level " << level;
			// The bound may overshoot, but by no more than 128 KiB, the largest block zstd allows.
			// A looser bound would let a file claim much more than it can produce.
			EXPECT_LE(bound, raw.size() + 128 * 1024) << raw.size();
			// The library's own decompress call accepts frames placed back to back, so refusing
			// them is a rule of frame_output_bound and not something inherited from zstd.
			auto two = frame;
			two.insert(two.end(), frame.begin(), frame.end());
			EXPECT_EQ(sys::frame_output_bound(two.data(), two.size()), 0u) << "two frames";
			EXPECT_EQ(sys::frame_output_bound(frame.data(), frame.size() - 1), 0u) << "cut frame";
		}
		// The frames above came from plain ZSTD_compress and have no checksum. This one goes
		// through the section writer, so the bound must also cope with the checksum after the last
		// block.
		std::vector<uint8_t> buf(size_t(sys::compressed_section_bound(raw.size())));
		auto end = sys::write_compressed_section(buf.data(), raw.data(), raw.size());
		ASSERT_NE(end, nullptr);
		EXPECT_GE(sys::frame_output_bound(buf.data() + 8, size_t(end - buf.data()) - 8), raw.size());
		sys::byte_reader in(buf.data(), end);
		std::vector<uint8_t> out;
		ASSERT_TRUE(sys::read_compressed_section(in, out));
		EXPECT_EQ(out, raw);
	}
}

// A section compressed in pieces reads back as the same bytes through the checked reader, and its
// frame depends on the bytes and the level only, never on how many threads compressed it.
TEST(compressed_section, pieces_read_back_alike_for_every_thread_count) {
	// Slightly longer than one piece, so that joined to the two patterned pieces below it leaves a
	// short remainder at the end.
	std::vector<uint8_t> random(sys::section_piece_bytes + 4321);
	uint32_t x = 11;
	for(auto& b : random) {
		x = x * 1664525u + 1013904223u;
		// Keeping six bits leaves 64 byte values, which gives the compressor something to gain
		// without long repeats.
		b = uint8_t((x >> 24) & 0x3F); // compressible, with few long matches
	}
	auto mixed = pattern(2 * sys::section_piece_bytes, 5);
	mixed.insert(mixed.end(), random.begin(), random.end());
	// The sizes are nothing, far less than a piece, exactly one piece, and three pieces plus 4,321
	// bytes.
	std::vector<std::vector<uint8_t>> const contents = { {}, pattern(1000, 2), std::vector<uint8_t>(sys::section_piece_bytes, 0),
		mixed };
	for(auto const& raw : contents) {
		std::vector<uint8_t> first;
		// One thread sets the reference, and five is more than the number of full pieces in the
		// longest content.
		for(uint32_t threads : { 1u, 2u, 5u }) {
			std::vector<uint8_t> buf(size_t(sys::compressed_section_bound(raw.size())));
			auto end = sys::write_compressed_section_in_pieces(buf.data(), raw.data(), raw.size(), 5, threads);
			ASSERT_NE(end, nullptr) << raw.size() << " bytes on " << threads;
			buf.resize(size_t(end - buf.data()));
			uint32_t c = 0;
			uint32_t r = 0;
			std::memcpy(&c, buf.data(), 4);
			std::memcpy(&r, buf.data() + 4, 4);
			EXPECT_EQ(c + 8u, buf.size());
			EXPECT_EQ(r, raw.size());
			EXPECT_EQ(ZSTD_getFrameContentSize(buf.data() + 8, c), raw.size()) << "the frame states its size";
			if(raw.size() > sys::section_piece_bytes) {
				// The window (and with it every thread's match tables) is one piece, not the section.
				uint8_t const descriptor = buf[8 + 4];
				// When this bit is set the frame has no window byte, and the byte read next would
				// belong to the content size. The test therefore has to stop here and not merely
				// note the failure.
				ASSERT_EQ(descriptor & 0x20, 0) << "a frame of several pieces states its window";
				uint8_t const w = buf[8 + 5];
				// The upper five bits of the window byte are an exponent and the lower three add
				// eighths. For example 0x59 gives 11 and 1: a base of 2^21 bytes (2 MiB) plus one
				// eighth (256 KiB), 2,359,296 bytes in all.
				uint64_t const base = uint64_t(1) << (10 + (w >> 3));
				EXPECT_LE(base + base / 8 * (w & 7), sys::section_piece_bytes);
			}
			sys::byte_reader in(buf.data(), buf.data() + buf.size());
			std::vector<uint8_t> out;
			ASSERT_TRUE(sys::read_compressed_section(in, out)) << raw.size() << " bytes on " << threads;
			EXPECT_EQ(out, raw);
			EXPECT_TRUE(in.at_end());
			// The first thread count fills the reference and later ones are compared with it. Even
			// empty content yields an 8-byte section header, so `first` can't still be empty on
			// the second pass.
			if(first.empty())
				first = buf;
			else
				EXPECT_EQ(buf, first) << raw.size() << " bytes: the frame on " << threads << " threads differs";
		}
	}
	// Asking for zero threads must give a null result. The length is 0, so using one buffer as
	// both source and target makes no difference.
	std::vector<uint8_t> buf(size_t(sys::compressed_section_bound(10)));
	EXPECT_EQ(sys::write_compressed_section_in_pieces(buf.data(), buf.data(), 0, 5, 0), nullptr) << "no thread";
}

TEST(file_names, follow_the_naming_rules) {
	// Each of the 16 hex digits becomes a letter from a to p, highest digit first, so the name has
	// a fixed width.
	EXPECT_EQ(sys::timestamp_to_letters(0), "aaaaaaaaaaaaaaaa");
	EXPECT_EQ(sys::timestamp_to_letters(0x0123456789ABCDEFull), "abcdefghijklmnop");
	// Here the hex digits run from lowest to highest without padding: 0x1A2 becomes 2A1. Zero
	// still yields one digit, and the count follows the dash.
	EXPECT_EQ(sys::scenario_file_name(0x1A2, 0), "2A1-0.bin");
	EXPECT_EQ(sys::scenario_file_name(0, 3), "0-3.bin");
	EXPECT_EQ(sys::scenario_file_name(0xFEDCBA9876543210ull, 12), "0123456789ABCDEF-12.bin");
	EXPECT_EQ(sys::tag_letters(('A' << 16) | ('B' << 8) | 'C'), "ABC");
	EXPECT_EQ(sys::save_file_name(sys::save_kind::normal, 0, "ABC", 1900, 1, 1, 0), "aaaaaaaaaaaaaaaa-ABC-1900-1-1.bin");
	// An autosave name uses only the last argument, the slot, and drops timestamp, tag and date. A
	// later autosave in the same slot thus gets the same name.
	EXPECT_EQ(sys::save_file_name(sys::save_kind::autosave, 5, "ABC", 1900, 1, 1, 15), "autosave_15.bin");
	// A bookmark name keeps the timestamp letters and the date but leaves out the tag.
	EXPECT_EQ(sys::save_file_name(sys::save_kind::bookmark, 1, "ABC", 1836, 12, 31, 0), "bookmark_aaaaaaaaaaaaaaab-1836-12-31.bin");
	// Number 0 returns the name unchanged, while other numbers go in front of the extension.
	EXPECT_EQ(sys::numbered_file_name("bookmark_aaaaaaaaaaaaaaab-1836-12-31.bin", 0), "bookmark_aaaaaaaaaaaaaaab-1836-12-31.bin");
	EXPECT_EQ(sys::numbered_file_name("bookmark_aaaaaaaaaaaaaaab-1836-12-31.bin", 2), "bookmark_aaaaaaaaaaaaaaab-1836-12-31-2.bin");
	// A tag that is not three letters cannot steer the file into another folder.
	auto odd = sys::save_file_name(sys::save_kind::normal, 0, sys::tag_letters(('.' << 16) | ('.' << 8) | '/'), 1900, 1, 1, 0);
	EXPECT_TRUE(fs::is_safe_file_name(odd)) << odd;
}

// Builds one valid scenario file for each test, with scenario and save sections of different
// lengths and seeds so that swapping them would show.
struct scenario_fixture : ::testing::Test {
	sys::scenario_header header;
	std::string mod_path;
	std::vector<uint8_t> scen = pattern(5000, 1);
	std::vector<uint8_t> save = pattern(3000, 2);
	std::vector<uint8_t> file;

	void SetUp() override {
		header.count = 1;
		header.timestamp = 0x1122334455667788ull;
		// The checksum covers the raw scenario bytes, not their compressed form.
		header.checksum = sys::blake2b_512(scen.data(), scen.size());
		// Two UTF-16LE units in four bytes. The explicit length is needed because building from
		// the literal alone would stop at the first zero byte.
		mod_path = std::string(";\0.\0", 4);
		ASSERT_TRUE(sys::build_scenario_file(header, mod_path, scen.data(), scen.size(), save.data(), save.size(), file));
	}
};

TEST_F(scenario_fixture, round_trips_and_reads_the_header_alone) {
	sys::scenario_file_parts parts;
	ASSERT_TRUE(sys::parse_scenario_file(file.data(), file.size(), parts));
	EXPECT_EQ(parts.header.count, 1u);
	EXPECT_EQ(parts.header.timestamp, header.timestamp);
	EXPECT_EQ(parts.header.checksum, header.checksum);
	EXPECT_EQ(parts.mod_path_utf16le, mod_path);
	EXPECT_EQ(parts.scenario_section, scen);
	EXPECT_EQ(parts.save_section, save);

	sys::scenario_file_parts save_only;
	// Asking for the save alone must still find it behind the scenario section, which is passed
	// over and left empty.
	ASSERT_TRUE(sys::parse_scenario_file(file.data(), file.size(), save_only, sys::scenario_sections::save_only));
	EXPECT_TRUE(save_only.scenario_section.empty());
	EXPECT_EQ(save_only.save_section, save);

	auto entry = sys::read_scenario_header(file.data(), file.size());
	EXPECT_EQ(entry.timestamp, header.timestamp);
	EXPECT_EQ(entry.count, 1u);
	EXPECT_EQ(entry.mod_path_utf16le, mod_path);
}

TEST_F(scenario_fixture, longer_header_is_skipped_by_its_stated_length) {
	// The header takes 84 bytes, a 4-byte length plus the 80 it states. Adding 20 filler bytes and
	// stating 100 moves the mod path to 4 + 100 = 104; a reader with a fixed offset would take the
	// filler for its length.
	std::vector<uint8_t> longer(file.begin(), file.begin() + 84);
	longer.insert(longer.end(), 20, 0xEE);
	longer.insert(longer.end(), file.begin() + 84, file.end());
	put_u32(longer, 0, 100);
	sys::scenario_file_parts parts;
	ASSERT_TRUE(sys::parse_scenario_file(longer.data(), longer.size(), parts));
	EXPECT_EQ(parts.mod_path_utf16le, mod_path); // taken at offset 104
	EXPECT_EQ(parts.save_section, save);
}

TEST_F(scenario_fixture, malformed_files_are_refused) {
	struct case_t {
		char const* what;
		size_t at;
		uint32_t value;
	};
	// The offsets follow from the fixture: the mod path length is at 84, its four bytes at 88,
	// then the scenario section's compressed size at 92 and raw size at 96. A path of 2^31 units
	// is 2^32 bytes, which wraps to 0 in 32 bits and would pass for an empty path. The size 4999
	// is one short of the real 5000.
	case_t const cases[] = {
		{ "other version", 4, 184 },
		{ "header length past the end", 0, 0x7FFFFFFF },
		{ "mod path past the end", 84, 0x7FFFFFFF },
		{ "mod path of 2^31 units", 84, 0x80000000u },
		{ "scenario section past the end", 92, 0xFFFFFFF0u },
		{ "scenario raw size wrong", 96, 4999 },
		{ "scenario raw size huge", 96, 0xFFFFFFFFu },
	};
	for(auto const& t : cases) {
		auto bad = file;
		put_u32(bad, t.at, t.value);
		sys::scenario_file_parts parts;
		EXPECT_FALSE(sys::parse_scenario_file(bad.data(), bad.size(), parts)) << t.what;
	}
	{
		// A scenario file of a few dozen bytes whose first section states 2 GB.
		std::vector<uint8_t> small(file.begin(), file.begin() + 92);
		auto const lying = section_of(lying_frame(0x7FFE'0000u), 0x7FFE'0000u);
		// The kept 92 bytes end just after the mod path, so these two 23-byte sections stand where
		// the scenario and save sections belong, 138 bytes in all.
		small.insert(small.end(), lying.begin(), lying.end());
		small.insert(small.end(), lying.begin(), lying.end());
		sys::scenario_file_parts parts;
		EXPECT_FALSE(sys::parse_scenario_file(small.data(), small.size(), parts));
		EXPECT_LT(parts.scenario_section.capacity(), size_t(1) << 20);
	}
	sys::scenario_file_parts parts;
	for(size_t cut = 0; cut < file.size(); cut += 13)
		EXPECT_FALSE(sys::parse_scenario_file(file.data(), cut, parts)) << cut;

	std::vector<uint8_t> tiny(84, 0);
	put_u32(tiny, 0, 80);
	put_u32(tiny, 4, sys::scenario_file_version);
	EXPECT_EQ(sys::read_scenario_header(tiny.data(), tiny.size()).count, 0u);
	// One byte beyond the header is too little for the 4-byte path length, so the count is read
	// while the path comes back empty.
	tiny.push_back(0);
	put_u32(tiny, 8, 7);
	auto entry = sys::read_scenario_header(tiny.data(), tiny.size()); // 85 bytes pass the size test
	EXPECT_EQ(entry.count, 7u);
	EXPECT_TRUE(entry.mod_path_utf16le.empty());
}

TEST(save_file, round_trips_and_refuses_other_scenarios_and_bad_sizes) {
	auto section = pattern(4000, 9);
	sys::save_header h;
	h.count = 1;
	h.timestamp = 77;
	h.checksum = sys::blake2b_512("s", 1);
	h.tag = 12;
	h.government = 3;
	h.date = 4000;
	sys::set_save_name(h, std::string(40, 'x'));
	// The 40 characters are cut to 31, and the conversion to std::string relies on a zero byte
	// ending the stored name.
	EXPECT_EQ(std::string(h.name), std::string(31, 'x'));
	std::vector<uint8_t> file;
	ASSERT_TRUE(sys::build_save_file(h, section.data(), section.size(), file));

	sys::save_header back;
	std::vector<uint8_t> raw;
	ASSERT_TRUE(sys::parse_save_file(file.data(), file.size(), h.checksum, back, raw));
	// Compares the whole struct as bytes, including what follows the name's end, so the header
	// must survive writing and reading bit for bit.
	EXPECT_EQ(std::memcmp(&back, &h, sizeof(h)), 0);
	EXPECT_EQ(raw, section);

	auto other = h.checksum;
	// Flipping one bit in the last of the 64 checksum bytes shows that the comparison covers the
	// full length, not just a prefix.
	other.data[63] ^= 1;
	EXPECT_FALSE(sys::parse_save_file(file.data(), file.size(), other, back, raw));
	for(size_t cut = 0; cut < file.size(); cut += 11)
		EXPECT_FALSE(sys::parse_save_file(file.data(), cut, h.checksum, back, raw)) << cut;
	auto bad = file;
	// A stated length equal to the file size runs past the end once the 4-byte length field itself
	// is added.
	put_u32(bad, 0, uint32_t(file.size()));
	EXPECT_FALSE(sys::parse_save_header(bad.data(), bad.size(), back));
	// Puts the valid length back first, so that the version is the only thing left to refuse.
	put_u32(bad, 0, 120);
	put_u32(bad, 4, 53);
	EXPECT_FALSE(sys::parse_save_header(bad.data(), bad.size(), back));

	// The header read from a file's first bytes and its size answers as the read of the whole file:
	// whole, cut at and around 124 bytes, with stated lengths short, long, past the end, another version.
	struct variant {
		char const* what;
		size_t size;
		uint32_t stated;
		uint32_t version_word;
	};
	uint32_t version_word = 0;
	std::memcpy(&version_word, file.data() + 4, 4);
	variant const variants[] = {
		{ "whole", file.size(), 120, version_word },
		{ "124 bytes", 124, 120, version_word },
		{ "125 bytes", 125, 120, version_word },
		{ "short stated length", file.size(), 8, version_word },
		{ "long stated length", file.size(), 1000, version_word },
		{ "stated length past the end", file.size(), uint32_t(file.size()), version_word },
		{ "another version", file.size(), 120, version_word + 1 },
	};
	for(auto const& v : variants) {
		// Copies just the first v.size bytes, so a shortened variant really ends there and the
		// whole-file parser sees the same size as the other one.
		std::vector<uint8_t> f(file.begin(), file.begin() + std::ptrdiff_t(v.size));
		put_u32(f, 0, v.stated);
		put_u32(f, 4, v.version_word);
		sys::save_header whole;
		sys::save_header started;
		bool const a = sys::parse_save_header(f.data(), f.size(), whole);
		// The second parser gets at most this many bytes along with the full file size, which it
		// needs to judge a stated length reaching beyond the bytes it was given.
		size_t const n = std::min(f.size(), sys::save_header_start_bytes);
		bool const b = sys::parse_save_header_start(f.data(), n, f.size(), started);
		EXPECT_EQ(a, b) << v.what;
		// Only accepted headers are compared; after a refusal the test requires nothing of the
		// output structs.
		if(a && b) {
			EXPECT_EQ(std::memcmp(&whole, &started, sizeof(whole)), 0) << v.what;
		}
	}
}

} // namespace

} // namespace file_format_test
