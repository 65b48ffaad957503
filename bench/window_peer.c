/* The floor of a window's frame: a 640 x 480 picture uploaded into a streaming texture and
 * presented scaled to the whole window, FRAMES times at the window's pace of about 60 a
 * second, as an SDL program draws a picture it makes itself. bench/floor-frontends builds it
 * with cc and sdl2-config and runs it beside djichart_window_frames.
 *   window_peer WIDTH HEIGHT FRAMES */
#include <SDL.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { kWidth = 640, kHeight = 480, kInterval_ms = 17 };

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: window_peer WIDTH HEIGHT FRAMES\n");
        return 2;
    }
    const int width = atoi(argv[1]);
    const int height = atoi(argv[2]);
    const int frames = atoi(argv[3]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "window_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    SDL_Texture* texture = renderer
                               ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                               : NULL;
    static uint32_t picture[kWidth * kHeight];
    if (texture == NULL) {
        fprintf(stderr, "window_peer: %s\n", SDL_GetError());
        return 1;
    }
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        /* A line of the picture changes before each frame, as a chart page's do. */
        const int row = frame % kHeight;
        for (int x = 0; x < kWidth; ++x) {
            picture[row * kWidth + x] = 0xFF000000u | (uint32_t)(frame * 0x10305);
        }
        SDL_Delay(kInterval_ms);
        SDL_UpdateTexture(texture, NULL, picture, kWidth * (int)sizeof picture[0]);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, NULL, NULL);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
