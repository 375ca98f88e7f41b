/* A call made once just before the program's next read at an offset
 * (read_hook.c). */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*korvel_read_hook)(void *context);

/* Sets `hook` to be called with `context`, on the thread that reads, just
 * before the next pread of the program; it is called once. */
void korvel_read_hook_once(korvel_read_hook hook, void *context);

#ifdef __cplusplus
}
#endif
