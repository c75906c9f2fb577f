// The CPU of gzip-compressing one history page of 50 games (the service's list format, some
// 3 KB) per request, at the fast level replies use and at zlib's default and smallest, beside
// copying the page (what a plain reply costs the service at least) and beside zlib set up with
// its default window and hash whatever the text's size. Counters: the bytes sent.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>
#include <string>

#include "gzip.h"

namespace {

std::string PageOf50Games() {
  const char* names[] = {"Truco", "Buraco", "Sueca", "Tranca", "Poker", "Pif-Paf", "Escopa"};
  std::string page = "{\"gamblings\":[";
  for (int i = 0; i < 50; ++i) {
    if (i > 0) page += ',';
    const int minute = (i * 37) % 60;
    const int hour = 23 - (i % 24);
    char created[20];
    std::snprintf(created, sizeof created, "2026-12-%02d %02d:%02d:%02d", 24 - i / 24, hour, minute, (i * 13) % 60);
    page += std::string("{\"created\":\"") + created + "\",\"game_name\":\"" + names[(i * 5) % 7] +
            "\",\"id\":\"" + std::to_string(1'000'000 + 9'876 - i * 3) + "\"}";
  }
  return page + "]}";
}

void BM_PlainCopy(benchmark::State& state) {
  const std::string page = PageOf50Games();
  for (auto _ : state) {
    std::string copy = page;
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["bytes"] = static_cast<double>(page.size());
}

void BM_Gzip(benchmark::State& state) {
  const std::string page = PageOf50Games();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string packed = tk::service::Gzip(page, static_cast<int>(state.range(0)));
    bytes = packed.size();
    benchmark::DoNotOptimize(packed.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_GzipFullWindow(benchmark::State& state) {
  const std::string page = PageOf50Games();
  std::string packed;
  for (auto _ : state) {
    z_stream stream{};
    deflateInit2(&stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    packed.assign(deflateBound(&stream, page.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(page.data()));
    stream.avail_in = static_cast<uInt>(page.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    benchmark::DoNotOptimize(packed.data());
  }
  state.counters["bytes"] = static_cast<double>(packed.size());
}

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GzipFullWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gzip)->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
