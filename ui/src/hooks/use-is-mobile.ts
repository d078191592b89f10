import { useEffect, useState } from "react";

export const MOBILE_BREAKPOINT = 640;
export const TABLET_BREAKPOINT = 768;

/** Screen-size flags; both false until the first measurement after mount. */
export function useIsMobile(): { isMobile: boolean; isTablet: boolean } {
  const [flags, setFlags] = useState({ isMobile: false, isTablet: false });

  useEffect(() => {
    const mobileQuery = window.matchMedia(`(max-width: ${MOBILE_BREAKPOINT - 1}px)`);
    const tabletQuery = window.matchMedia(`(max-width: ${TABLET_BREAKPOINT - 1}px)`);
    const measure = () =>
      setFlags({
        isMobile: window.innerWidth < MOBILE_BREAKPOINT,
        isTablet: window.innerWidth < TABLET_BREAKPOINT,
      });
    measure();
    mobileQuery.addEventListener("change", measure);
    tabletQuery.addEventListener("change", measure);
    return () => {
      mobileQuery.removeEventListener("change", measure);
      tabletQuery.removeEventListener("change", measure);
    };
  }, []);

  return flags;
}
