import { createContext, useContext, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { useNavigate, type NavigateFunction, type NavigateOptions, type To } from "react-router";

// The router's own navigate function reads the location, so every component that holds one
// renders again on every route change: the whole frame, sidebar and list included. This one
// keeps its identity and reads nothing, so the frame stays as it is while the page changes.
// It resolves paths from the root: callers pass absolute paths or a history step.

const missingProvider: NavigateFunction = () => {
  throw new Error("useStableNavigate must be used within a StableNavigateProvider");
};

const StableNavigateContext = createContext<NavigateFunction>(missingProvider);

export function StableNavigateProvider({ children }: { children: ReactNode }) {
  const navigate = useNavigate();
  const latest = useRef(navigate);
  useLayoutEffect(() => {
    latest.current = navigate;
  });
  const [stable] = useState<NavigateFunction>(
    () =>
      ((to: To | number, options?: NavigateOptions) =>
        typeof to === "number" ? latest.current(to) : latest.current(to, options)) as NavigateFunction,
  );
  return <StableNavigateContext.Provider value={stable}>{children}</StableNavigateContext.Provider>;
}

/** A navigate function that never changes and does not make its holder follow the location. */
export const useStableNavigate = () => useContext(StableNavigateContext);
