import { Navigate, Outlet, useLocation } from "react-router";
import { useAuth } from "@/auth/use-auth";
import { AppLayout } from "@/components/layout/app-layout";
import { Spinner } from "@/components/spinner";
import { loginPath } from "@/lib/paths";

// Only the redirect reads the location: the guard itself, and with it the whole frame, stays
// as it is when the signed-in user moves between pages.
function RedirectToLogin() {
  const location = useLocation();
  return <Navigate to={loginPath()} replace state={{ from: location }} />;
}

export function ProtectedRoute() {
  const { isAuthenticated, isLoading } = useAuth();
  if (isLoading) return <Spinner fullScreen loading />;
  if (!isAuthenticated) return <RedirectToLogin />;
  return (
    <AppLayout>
      <Outlet />
    </AppLayout>
  );
}
