/// <reference types="vite/client" />

/** The flat object of build-time values, placed into the bundle by vite.config.ts. */
declare const __QUILLMARK_BUILD_VALUES__: Record<string, string | undefined>;
