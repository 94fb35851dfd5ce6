/* Renders an XM module to a 16-bit stereo WAV file through the player's host API, up to the
   song's end: render_wav MODULE.xm OUT.wav [RATE] */
#include <player/kavrin_player.h>

#include <stdio.h>
#include <stdlib.h>

enum { Frames = 4096 };

static void put32(unsigned char* at, unsigned long value) {
    for (int i = 0; i < 4; ++i)
        at[i] = (unsigned char)(value >> (8 * i));
}

/* The 44-byte header of a PCM WAV file of `bytes` bytes of 16-bit stereo at `rate` Hz. */
static void wav_header(unsigned char header[44], unsigned long rate, unsigned long bytes) {
    static const unsigned char layout[44] = {
        'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16,  0,   0,   0,
        1,   0,   2,   0,   0, 0, 0, 0, 0,   0,   0,   0,   4,   0,   16,  0,   'd', 'a', 't', 'a'};
    for (int i = 0; i < 44; ++i)
        header[i] = layout[i];
    put32(header + 4, 36 + bytes);
    put32(header + 24, rate);
    put32(header + 28, rate * 4);
    put32(header + 40, bytes);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: render_wav MODULE.xm OUT.wav [RATE]\n");
        return 2;
    }
    int rate = argc > 3 ? atoi(argv[3]) : 44100;
    int result;
    kavrin_song* song = kavrin_load_file(argv[1], &result);
    if (!song) {
        fprintf(stderr, "render_wav: %s: %s\n", argv[1], kavrin_result_text(result));
        return 1;
    }
    if ((result = kavrin_start(song, rate)) != KAVRIN_OK) {
        fprintf(stderr, "render_wav: %s\n", kavrin_result_text(result));
        return 1;
    }
    FILE* out = fopen(argv[2], "wb");
    if (!out) {
        perror(argv[2]);
        return 1;
    }
    unsigned char header[44];
    wav_header(header, (unsigned long)rate, 0);
    fwrite(header, 1, sizeof header, out);

    static int16_t frames[2 * Frames];
    unsigned long bytes = 0;
    long count;
    /* Little-endian machines write the samples as they lie in memory. */
    while ((count = kavrin_render_int16(song, frames, Frames)) > 0) {
        fwrite(frames, 4, (size_t)count, out);
        bytes += 4ul * (unsigned long)count;
    }
    wav_header(header, (unsigned long)rate, bytes);
    fseek(out, 0, SEEK_SET);
    fwrite(header, 1, sizeof header, out);
    if (fclose(out) != 0 || ferror(stdout)) {
        perror(argv[2]);
        return 1;
    }
    kavrin_position end;
    kavrin_rendered_position(song, &end);
    printf("%s: \"%s\", %.2f s\n", argv[2], kavrin_title(song), end.seconds);
    kavrin_free(song);
    return 0;
}
