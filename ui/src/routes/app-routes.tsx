import { Suspense } from "react";
import { useRoutes } from "react-router";
import { Spinner } from "@/components/spinner";
import { ThemeProvider } from "@/components/theme-provider";
import { THEME_STORAGE_KEY } from "@/lib/storage-keys";
import { routeTable } from "./route-table";

export function AppRoutes() {
  const element = useRoutes(routeTable);
  return (
    <ThemeProvider defaultTheme="dark" storageKey={THEME_STORAGE_KEY}>
      <Suspense fallback={<Spinner fullScreen loading />}>{element}</Suspense>
    </ThemeProvider>
  );
}
