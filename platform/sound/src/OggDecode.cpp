// Ogg Vorbis through the reference decoder (libvorbisfile) reading from memory. The
// headers' channels, rate and length are checked before any sample memory is taken, and
// decoding stops with an error once a clip's limit is passed, whatever the headers said.
#include <SDL_endian.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "Decode.h"
#include "sound/AudioClip.h"

namespace sound {
namespace {

struct Memory {
  std::string_view bytes;
  size_t pos = 0;
};

size_t ReadMemory(void* into, size_t size, size_t count, void* source) {
  auto* m = static_cast<Memory*>(source);
  if (size == 0) return 0;
  size_t n = std::min(count, (m->bytes.size() - m->pos) / size);
  if (n) std::memcpy(into, m->bytes.data() + m->pos, n * size);
  m->pos += n * size;
  return n;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(source);
  const auto size = static_cast<ogg_int64_t>(m->bytes.size());
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos) : size;
  if (offset > size || offset < -size) return -1;
  ogg_int64_t to = base + offset;
  if (to < 0 || to > size) return -1;
  m->pos = static_cast<size_t>(to);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<Memory*>(source)->pos); }

std::string OpenError(int code) {
  switch (code) {
    case OV_ENOTVORBIS: return "not a Vorbis stream";
    case OV_EVERSION: return "an unsupported Vorbis version";
    case OV_EBADHEADER: return "a damaged Vorbis header";
    case OV_EREAD: return "a read error";
    default: return "not a readable Ogg Vorbis stream";
  }
}

class VorbisFile {
 public:
  ~VorbisFile() {
    if (open_) ov_clear(&file_);
  }
  // Seekable: the library reads every chained stream's headers and length up front.
  int Open(Memory& m) {
    ov_callbacks calls{ReadMemory, SeekMemory, nullptr, TellMemory};
    int rc = ov_open_callbacks(&m, &file_, nullptr, 0, calls);
    open_ = rc == 0;  // on failure the library has already cleared the struct
    return rc;
  }
  OggVorbis_File* get() { return &file_; }

 private:
  OggVorbis_File file_{};
  bool open_ = false;
};

bool SameFormat(const vorbis_info* a, const vorbis_info* b) {
  return a && b && a->channels == b->channels && a->rate == b->rate;
}

}  // namespace

std::optional<Pcm> DecodeOgg(std::string_view bytes, std::string& error) {
  Memory memory{bytes};
  VorbisFile vf;
  if (int rc = vf.Open(memory); rc != 0) {
    error = OpenError(rc);
    return std::nullopt;
  }
  OggVorbis_File* f = vf.get();

  // Every chained stream must share the first one's format: clips have one.
  const vorbis_info* first = ov_info(f, 0);
  if (!first) {
    error = OpenError(OV_EBADHEADER);
    return std::nullopt;
  }
  const int channels = first->channels;
  const int rate = static_cast<int>(std::clamp<long>(first->rate, -1, INT32_MAX));
  if (std::string bad = CheckFormat(channels, rate); !bad.empty()) {
    error = "the stream has " + bad;
    return std::nullopt;
  }
  const vorbis_info format = *first;
  const std::string changes = "the stream changes its channels or rate part way";
  for (long link = 1, links = ov_streams(f); link < links; ++link) {
    if (!SameFormat(ov_info(f, static_cast<int>(link)), &format)) {
      error = changes;
      return std::nullopt;
    }
  }
  const int64_t maxFrames = MaxFrames(rate);
  const std::string tooLong = "the stream is longer than the " + std::to_string(AudioClip::kMaxSeconds) +
                              " s a clip may last";
  const ogg_int64_t claimed = ov_pcm_total(f, -1);
  if (claimed > maxFrames) {
    error = tooLong;
    return std::nullopt;
  }
  // Opening a chained file can leave the reader past the first link: start from the top.
  if (ov_pcm_tell(f) != 0 && ov_raw_seek(f, 0) != 0) {
    error = "the stream is damaged";
    return std::nullopt;
  }

  Pcm pcm;
  pcm.channels = channels;
  pcm.frequency = rate;
  // The claim can lie (the limit is checked again while decoding): reserve only what such a
  // file could plausibly hold.
  if (claimed > 0)
    pcm.samples.reserve(static_cast<size_t>(std::min<int64_t>(claimed, static_cast<int64_t>(bytes.size()) * 64)) *
                        static_cast<size_t>(channels));
  const size_t maxSamples = static_cast<size_t>(maxFrames) * static_cast<size_t>(channels);
  char chunk[16384];
  int lastLink = 0;
  for (;;) {
    int link = 0;
    long got = ov_read(f, chunk, sizeof chunk, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &link);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the data: the library resynchronises
    if (got < 0) break;            // damage further on: keep what came before it
    // The headers were checked up front; this holds should a link read differently.
    if (link != lastLink) {
      if (!SameFormat(ov_info(f, -1), &format)) {
        error = changes;
        return std::nullopt;
      }
      lastLink = link;
    }
    const size_t n = static_cast<size_t>(got) / 2;
    if (pcm.samples.size() + n > maxSamples) {
      error = tooLong;
      return std::nullopt;
    }
    const size_t at = pcm.samples.size();
    pcm.samples.resize(at + n);
    std::memcpy(pcm.samples.data() + at, chunk, n * 2);
  }
  pcm.samples.resize(pcm.samples.size() - pcm.samples.size() % static_cast<size_t>(channels));
  if (pcm.samples.empty()) {
    error = "the stream has no samples";
    return std::nullopt;
  }
  return pcm;
}

}  // namespace sound
