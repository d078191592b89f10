/**
 * The analytics key of a build without a deployment's own. It names no analytics project,
 * so the interface does not start the analytics client with it.
 */
export const PLACEHOLDER_ANALYTICS_KEY = "phc_localDevelopmentPlaceholderKeyNotForProduction00";
