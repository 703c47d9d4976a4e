/*
 * Encodes two equally long channels to Ogg Vorbis in memory and writes the file only once the
 * stream is complete. writeOggVorbis feeds the samples in chunks to VorbisEncoder, which turns
 * them into analysis blocks, then packets, then pages, and gathers the pages in bytes. The order
 * is fixed: headers first, then audio with a drain after each chunk, then finish. An encoding
 * error thrown on the way leaves no file, because writing is the last step.
 */
#include "OggWriter.h"
#include "FileOutput.h"
#include "SoundList.h"
#include <algorithm>
#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace {
// Variable bit rate quality from -0.1 to 1; drones need little.
constexpr float kQuality = 0.3f;
constexpr int kChannels = 2;
// Only the size of the portions handed to the library, which picks its own block lengths.
constexpr std::size_t kFramesPerWrite = 4096;

// The encoder's states, cleared in reverse order of their setup whatever happens between.
struct VorbisEncoder
{
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    std::string bytes;

    explicit VorbisEncoder(unsigned serial)
    {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, kChannels, kSampleRate, kQuality) != 0)
        {
            // A constructor that throws never reaches the destructor, so the one state set up so
            // far is cleared here.
            vorbis_info_clear(&info);
            throw std::runtime_error("the Vorbis encoder refused its settings");
        }
        vorbis_comment_init(&comment);
        vorbis_comment_add_tag(&comment, "ENCODER", "Umbrane soundgen");
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, static_cast<int>(serial));
    }
    ~VorbisEncoder()
    {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // The library's states point at one another and own memory, so a copy would clear the same
    // memory twice.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    void writePage(const ogg_page& page)
    {
        // The page points into the stream's own memory, which later calls reuse, so its bytes are
        // copied at once.
        bytes.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }

    void writeHeaders()
    {
        ogg_packet identification, comments, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        // The headers must sit on pages of their own before the first audio page.
        ogg_page page;
        // Flushing forces out a page that is not yet full, where pageout would wait for more data.
        while (ogg_stream_flush(&stream, &page) != 0)
        {
            writePage(page);
        }
    }

    // Encodes whatever the analysis has buffered into finished pages.
    void drain()
    {
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            // No packet is asked for here because the bitrate manager takes the block and hands
            // out the packets below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
            {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                // Gives pages only once enough has gathered; the rest waits in the stream for a
                // later drain or for finish.
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    writePage(page);
                }
            }
        }
    }

    // Must come after the last samples. Reporting 0 samples marks the end of the stream, the drain
    // encodes what the analysis still held back, and the flush writes the last, partly filled
    // page.
    void finish()
    {
        vorbis_analysis_wrote(&dsp, 0);
        drain();
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0)
        {
            writePage(page);
        }
    }
};

} // namespace

void writeOggVorbis(const std::string& path, const Samples& left, const Samples& right, unsigned serial)
{
    if (left.size() != right.size())
    {
        throw std::runtime_error(path + " - channels of different lengths");
    }
    VorbisEncoder encoder(serial);
    encoder.writeHeaders();
    for (std::size_t start = 0; start < left.size(); start += kFramesPerWrite)
    {
        // The last chunk takes the remainder: 10000 samples go as 4096, 4096 and 1808. It cannot
        // be 0, which matters because a count of 0 would end the stream early.
        const std::size_t frames = std::min(kFramesPerWrite, left.size() - start);
        // Asked for anew for each chunk, as the library may move its buffer between writes.
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(frames));
        std::copy(left.begin() + static_cast<long>(start), left.begin() + static_cast<long>(start + frames), buffer[0]);
        std::copy(right.begin() + static_cast<long>(start), right.begin() + static_cast<long>(start + frames),
                  buffer[1]);
        vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(frames));
        encoder.drain();
    }
    encoder.finish();
    writeFileAtomically(path, encoder.bytes);
}
