// Keys of the browser storage that outlives a reload of the web view.
export const THEME_STORAGE_KEY = "vite-ui-theme";
export const RECENT_SEARCHES_STORAGE_KEY = "recentSearches";
export const AVATAR_URL_STORAGE_KEY = "avatarUrl";
export const AVATAR_UPDATED_EVENT = "avatarUpdated";

export const SIDEBAR_COOKIE_NAME = "sidebar_state";
export const SIDEBAR_COOKIE_MAX_AGE = 60 * 60 * 24 * 7;
