import { CircleAlert } from "lucide-react";
import { useNavigate } from "react-router";
import { Alert, AlertDescription, AlertTitle } from "@/components/ui/alert";
import { Button } from "@/components/ui/button";

export function ErrorAlert({ title = "Error", errorMessage }: { title?: string; errorMessage?: string }) {
  const navigate = useNavigate();
  return (
    <div className="mx-auto flex max-w-md flex-col gap-4 py-10">
      <Alert variant="destructive">
        <CircleAlert className="h-4 w-4" />
        <AlertTitle>{title}</AlertTitle>
        <AlertDescription>{errorMessage}</AlertDescription>
      </Alert>
      <div className="flex justify-center">
        <Button variant="outline" onClick={() => navigate(-1)}>
          Go Back
        </Button>
      </div>
    </div>
  );
}
