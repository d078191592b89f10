import { Navigate, Outlet, useLocation } from "react-router";
import { useAuth } from "@/auth/use-auth";
import { AppLayout } from "@/components/layout/app-layout";
import { Spinner } from "@/components/spinner";

export function ProtectedRoute() {
  const { isAuthenticated, isLoading } = useAuth();
  const location = useLocation();
  if (isLoading) return <Spinner fullScreen loading />;
  if (!isAuthenticated) return <Navigate to="/login" replace state={{ from: location }} />;
  return (
    <AppLayout>
      <Outlet />
    </AppLayout>
  );
}
