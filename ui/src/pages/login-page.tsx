import { useEffect } from "react";
import { useNavigate } from "react-router";
import { Braces, CircleAlert, Code, Database, ExternalLink, Loader2, Search, Shield } from "lucide-react";
import { useAuth } from "@/auth/use-auth";
import { Alert, AlertDescription } from "@/components/ui/alert";
import { Button } from "@/components/ui/button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/components/ui/card";
import { Separator } from "@/components/ui/separator";

const features = [
  { label: "Knowledge Base", icon: Database },
  { label: "AI Search", icon: Search },
  { label: "Code Snippets", icon: Code },
];

function errorText(error: unknown): string {
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === "string" && message ? message : "Authentication failed. Please try again.";
}

export function LoginPage() {
  const { login, isAuthenticated, isLoading, loginError } = useAuth();
  const navigate = useNavigate();

  useEffect(() => {
    if (isAuthenticated) navigate("/");
  }, [isAuthenticated, navigate]);

  const handleLogin = () => {
    login().catch((error) => console.error("Login failed:", error));
  };

  return (
    <div className="dark flex min-h-screen items-center justify-center overflow-auto bg-gradient-to-br from-slate-950 via-slate-900 to-slate-950 p-4 text-slate-50">
      <div className="flex w-full max-w-md flex-col gap-6">
        <div className="flex flex-col items-center gap-2 text-center">
          <div className="flex size-12 items-center justify-center rounded-xl bg-blue-600/20 text-blue-400">
            <Braces className="size-6" />
          </div>
          <h1 className="text-3xl font-bold tracking-tight">Quillmark</h1>
          <p className="text-sm text-slate-400">Your developer knowledge management platform</p>
        </div>

        <Card className="border-slate-800 bg-slate-900/60">
          <CardHeader className="text-center">
            <CardTitle className="text-xl">Welcome Back</CardTitle>
            <CardDescription>Sign in to access your curated knowledge base.</CardDescription>
          </CardHeader>
          <CardContent className="flex flex-col gap-4">
            <Alert>
              <ExternalLink />
              <AlertDescription>
                Your default browser will open for secure authentication. You'll be redirected back to the app
                once signed in.
              </AlertDescription>
            </Alert>

            <Button className="w-full" size="lg" onClick={handleLogin} disabled={isLoading}>
              {isLoading ? (
                <>
                  <Loader2 className="animate-spin" />
                  Opening browser...
                </>
              ) : (
                <>
                  <Shield />
                  Sign in securely
                </>
              )}
            </Button>

            {loginError ? (
              <Alert variant="destructive">
                <CircleAlert />
                <AlertDescription>{errorText(loginError)}</AlertDescription>
              </Alert>
            ) : null}

            <Separator />

            <div className="flex flex-col gap-3">
              <p className="text-center text-sm text-slate-400">What's waiting for you</p>
              <div className="grid grid-cols-3 gap-2">
                {features.map(({ label, icon: Icon }) => (
                  <div
                    key={label}
                    className="flex flex-col items-center gap-1 rounded-lg border border-slate-800 p-3 text-center text-xs"
                  >
                    <Icon className="size-4 text-blue-400" />
                    {label}
                  </div>
                ))}
              </div>
            </div>
          </CardContent>
        </Card>

        <p className="text-center text-xs text-slate-500">
          Powered by Auth0 for enterprise-grade security. Your credentials are never stored locally.
        </p>
      </div>
    </div>
  );
}
