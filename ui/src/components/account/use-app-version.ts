import { useCallback, useEffect, useRef, useState } from "react";
import { invoke } from "@/lib/ipc";

const readVersion = () => invoke<string>("plugin:app|version");

/**
 * The shell's application version, and the update check that re-reads it. The back end shows
 * every outcome of the check in its own dialogs, so the interface only logs a rejection.
 */
export function useAppVersion() {
  const [version, setVersion] = useState<string | null>(null);
  const [isChecking, setIsChecking] = useState(false);
  // The state update lands a render late; a second click in between must still see the check.
  const running = useRef(false);

  useEffect(() => {
    let mounted = true;
    readVersion().then(
      (value) => mounted && setVersion(value),
      () => {},
    );
    return () => {
      mounted = false;
    };
  }, []);

  const checkForUpdates = useCallback(async () => {
    if (running.current) return;
    running.current = true;
    setIsChecking(true);
    try {
      await invoke("check_for_updates");
      setVersion(await readVersion());
    } catch (error) {
      console.error("Failed to check for updates:", error);
    } finally {
      running.current = false;
      setIsChecking(false);
    }
  }, []);

  return { version, isChecking, checkForUpdates };
}
